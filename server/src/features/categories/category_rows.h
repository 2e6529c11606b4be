// How both storage engines read and write the rows of categories. Only the
// SQL around these differs between engines (placeholders, how names compare
// without case); the column list, the order values are bound in and the way a
// row is read back exist once, here. `Query` is either engine's.
#pragma once

#include "features/categories/category_repo.h"

// A column list as a macro so that each engine's query stays one string literal.
#define MV_CATEGORY_COLUMNS "id, business_id, name, description, is_active, created_at, updated_at"

namespace mv::storage {

// Binds a new category's values in the order of MV_CATEGORY_COLUMNS.
template <class Query>
Query& bind_category(Query& q, const CategoryRow& r) {
  return q.bind(r.id)
      .bind(r.business_id)
      .bind(r.name)
      .bind(r.description)
      .bind(r.is_active)
      .bind(r.created_at)
      .bind(r.updated_at);
}

// Binds an update's values in the order name, description, is_active,
// updated_at, then the key: business_id, id.
template <class Query>
Query& bind_category_update(Query& q, const CategoryRow& r) {
  return q.bind(r.name)
      .bind(r.description)
      .bind(r.is_active)
      .bind(r.updated_at)
      .bind(r.business_id)
      .bind(r.id);
}

// Reads a row selected as MV_CATEGORY_COLUMNS.
template <class Query>
CategoryRow read_category(const Query& q) {
  CategoryRow r;
  r.id = q.text(0);
  r.business_id = q.text(1);
  r.name = q.text(2);
  r.description = q.text(3);
  r.is_active = q.int64(4) != 0;
  r.created_at = q.int64(5);
  r.updated_at = q.int64(6);
  return r;
}

}  // namespace mv::storage
