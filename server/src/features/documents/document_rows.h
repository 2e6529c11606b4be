// How both storage engines read and write the rows of invoices and estimates.
// Only the SQL around these differs between engines (placeholders, the column
// that keeps arrival order); the column list, the order values are bound in
// and the way a row is read back exist once, here. `Query` is either engine's.
#pragma once

#include "features/documents/document_repo.h"

// A column list as a macro so that each engine's query stays one string literal.
#define MV_DOCUMENT_COLUMNS                                                               \
  "row_id, business_id, kind, doc_id, client, amount_kobo, date, due, validity, status, " \
  "client_created_at, created_by, created_at"

namespace mv::storage {

// Binds a new document's values in the order of MV_DOCUMENT_COLUMNS.
template <class Query>
Query& bind_document(Query& q, const DocumentRow& r) {
  return q.bind(r.row_id)
      .bind(r.business_id)
      .bind(r.kind)
      .bind(r.doc_id)
      .bind(r.client)
      .bind(r.amount_kobo)
      .bind(r.date)
      .bind(r.due)
      .bind(r.validity)
      .bind(r.status)
      .bind(r.client_created_at)
      .bind(r.created_by)
      .bind(r.created_at);
}

// Reads a row selected as MV_DOCUMENT_COLUMNS.
template <class Query>
DocumentRow read_document(const Query& q) {
  DocumentRow r;
  int c = 0;
  r.row_id = q.text(c++);
  r.business_id = q.text(c++);
  r.kind = q.text(c++);
  r.doc_id = q.text(c++);
  r.client = q.text(c++);
  r.amount_kobo = q.int64(c++);
  r.date = q.text(c++);
  r.due = q.text(c++);
  r.validity = q.text(c++);
  r.status = q.text(c++);
  r.client_created_at = q.opt_text(c++);
  r.created_by = q.text(c++);
  r.created_at = q.int64(c++);
  return r;
}

}  // namespace mv::storage
