// How both storage engines read and write the rows of suppliers. Only the SQL
// around these differs between engines (placeholders, how text compares
// without case); the column list, the order values are bound in and the way a
// row is read back exist once, here. `Query` is either engine's.
#pragma once

#include "features/suppliers/supplier_repo.h"

// A column list as a macro so that each engine's query stays one string literal.
#define MV_SUPPLIER_COLUMNS \
  "id, business_id, name, contact_person, phone, email, address, category, created_at, updated_at"

namespace mv::storage {

// Binds a new supplier's values in the order of MV_SUPPLIER_COLUMNS.
template <class Query>
Query& bind_supplier(Query& q, const SupplierRow& r) {
  return q.bind(r.id)
      .bind(r.business_id)
      .bind(r.name)
      .bind(r.contact_person)
      .bind(r.phone)
      .bind(r.email)
      .bind(r.address)
      .bind(r.category)
      .bind(r.created_at)
      .bind(r.updated_at);
}

// Binds an update's values in the order name, contact_person, phone, email,
// address, category, updated_at, then the key: business_id, id.
template <class Query>
Query& bind_supplier_update(Query& q, const SupplierRow& r) {
  return q.bind(r.name)
      .bind(r.contact_person)
      .bind(r.phone)
      .bind(r.email)
      .bind(r.address)
      .bind(r.category)
      .bind(r.updated_at)
      .bind(r.business_id)
      .bind(r.id);
}

// Reads a row selected as MV_SUPPLIER_COLUMNS.
template <class Query>
SupplierRow read_supplier(const Query& q) {
  SupplierRow r;
  int c = 0;
  r.id = q.text(c++);
  r.business_id = q.text(c++);
  r.name = q.text(c++);
  r.contact_person = q.text(c++);
  r.phone = q.text(c++);
  r.email = q.text(c++);
  r.address = q.text(c++);
  r.category = q.text(c++);
  r.created_at = q.int64(c++);
  r.updated_at = q.int64(c++);
  return r;
}

}  // namespace mv::storage
