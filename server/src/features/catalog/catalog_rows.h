// How both storage engines read and write the rows of the catalogue. Only the
// SQL around these differs between engines (placeholders); the column list,
// the order values are bound in and the way a row is read back exist once,
// here. `Query` is either engine's.
#pragma once

#include "features/catalog/catalog_repo.h"

// A column list as a macro so that each engine's query stays one string literal.
#define MV_CATALOG_COLUMNS                                                                   \
  "id, business_id, name, description, price_hundredths, type, unit, currency, created_at, " \
  "updated_at"

namespace mv::storage {

// Binds a new item's values in the order of MV_CATALOG_COLUMNS.
template <class Query>
Query& bind_catalog_item(Query& q, const CatalogItemRow& r) {
  return q.bind(r.id)
      .bind(r.business_id)
      .bind(r.name)
      .bind(r.description)
      .bind(r.price_hundredths)
      .bind(r.type)
      .bind(r.unit)
      .bind(r.currency)
      .bind(r.created_at)
      .bind(r.updated_at);
}

// Binds an update's values in the order name, description, price_hundredths,
// type, unit, currency, updated_at, then the key: business_id, id.
template <class Query>
Query& bind_catalog_item_update(Query& q, const CatalogItemRow& r) {
  return q.bind(r.name)
      .bind(r.description)
      .bind(r.price_hundredths)
      .bind(r.type)
      .bind(r.unit)
      .bind(r.currency)
      .bind(r.updated_at)
      .bind(r.business_id)
      .bind(r.id);
}

// Reads a row selected as MV_CATALOG_COLUMNS.
template <class Query>
CatalogItemRow read_catalog_item(const Query& q) {
  CatalogItemRow r;
  int c = 0;
  r.id = q.text(c++);
  r.business_id = q.text(c++);
  r.name = q.text(c++);
  r.description = q.text(c++);
  r.price_hundredths = q.int64(c++);
  r.type = q.text(c++);
  r.unit = q.text(c++);
  r.currency = q.text(c++);
  r.created_at = q.int64(c++);
  r.updated_at = q.int64(c++);
  return r;
}

}  // namespace mv::storage
