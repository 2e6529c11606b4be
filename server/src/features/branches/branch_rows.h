// How both storage engines read and write the rows of branches. Only the SQL
// around these differs between engines (placeholders, dialect); the column
// list, the order values are bound in and the way a row is read back exist
// once, here. `Query` is either engine's.
#pragma once

#include "features/branches/branch_repo.h"

// A column list as a macro so that each engine's query stays one string literal.
#define MV_BRANCH_COLUMNS \
  "id, business_id, branch_name, location, address, email, phone, status, created_at, updated_at"

namespace mv::storage {

// Binds a new branch's values in the order of MV_BRANCH_COLUMNS.
template <class Query>
Query& bind_branch(Query& q, const BranchRow& r) {
  return q.bind(r.id)
      .bind(r.business_id)
      .bind(r.branch_name)
      .bind(r.location)
      .bind(r.address)
      .bind(r.email)
      .bind(r.phone)
      .bind(r.status)
      .bind(r.created_at)
      .bind(r.updated_at);
}

// Binds an update's values in the order branch_name, location, address,
// email, phone, status, updated_at, then the key: business_id, id.
template <class Query>
Query& bind_branch_update(Query& q, const BranchRow& r) {
  return q.bind(r.branch_name)
      .bind(r.location)
      .bind(r.address)
      .bind(r.email)
      .bind(r.phone)
      .bind(r.status)
      .bind(r.updated_at)
      .bind(r.business_id)
      .bind(r.id);
}

// Reads a row selected as MV_BRANCH_COLUMNS.
template <class Query>
BranchRow read_branch(const Query& q) {
  BranchRow r;
  r.id = q.text(0);
  r.business_id = q.text(1);
  r.branch_name = q.text(2);
  r.location = q.text(3);
  r.address = q.text(4);
  r.email = q.text(5);
  r.phone = q.text(6);
  r.status = q.text(7);
  r.created_at = q.int64(8);
  r.updated_at = q.int64(9);
  return r;
}

}  // namespace mv::storage
