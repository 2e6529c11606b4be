// How both storage engines read and write the rows of a business's accounts.
// Only the SQL around these differs between engines (placeholders, dialect);
// the column list, the order values are bound in and the way a row is read
// back exist once, here. `Query` is either engine's.
#pragma once

#include "features/staff/user_repo.h"

// A column list as a macro so that each engine's query stays one string literal.
#define MV_USER_COLUMNS                                                           \
  "id, business_id, name, email, phone, role, branch_id, status, password_hash, " \
  "require_password_change, referral_code, created_at, updated_at"

namespace mv::storage {

// Binds a new account's values in the order of MV_USER_COLUMNS.
template <class Query>
Query& bind_user(Query& q, const UserRow& r) {
  return q.bind(r.id)
      .bind(r.business_id)
      .bind(r.name)
      .bind(r.email)
      .bind(r.phone)
      .bind(r.role)
      .bind(r.branch_id)
      .bind(r.status)
      .bind(r.password_hash)
      .bind(r.require_password_change)
      .bind(r.referral_code)
      .bind(r.created_at)
      .bind(r.updated_at);
}

// Binds an update's values in the order name, email, phone, role, branch_id,
// status, password_hash, require_password_change, updated_at, then the key:
// business_id, id.
template <class Query>
Query& bind_user_update(Query& q, const UserRow& r) {
  return q.bind(r.name)
      .bind(r.email)
      .bind(r.phone)
      .bind(r.role)
      .bind(r.branch_id)
      .bind(r.status)
      .bind(r.password_hash)
      .bind(r.require_password_change)
      .bind(r.updated_at)
      .bind(r.business_id)
      .bind(r.id);
}

// Reads a row selected as MV_USER_COLUMNS; custom permissions are read apart.
template <class Query>
UserRow read_user(const Query& q) {
  UserRow r;
  r.id = q.text(0);
  r.business_id = q.text(1);
  r.name = q.text(2);
  r.email = q.text(3);
  r.phone = q.text(4);
  r.role = q.text(5);
  r.branch_id = q.opt_text(6);
  r.status = q.text(7);
  r.password_hash = q.text(8);
  r.require_password_change = q.int64(9) != 0;
  r.referral_code = q.text(10);
  r.created_at = q.int64(11);
  r.updated_at = q.int64(12);
  return r;
}

}  // namespace mv::storage
