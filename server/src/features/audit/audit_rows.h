// How both storage engines read and write audit entries. Only the SQL around
// these differs between engines (placeholders). `Query` is either engine's.
#pragma once

#include "features/audit/audit_repo.h"

#define MV_AUDIT_COLUMNS                                                                          \
  "id, business_id, seq, user_id, action, module, branch_id, ip_address, record_id, created_at, " \
  "prev_hash, hash"

// The same columns of the table `a`, for reads that join the names.
#define MV_AUDIT_COLUMNS_OF_A                                                              \
  "a.id, a.business_id, a.seq, a.user_id, a.action, a.module, a.branch_id, a.ip_address, " \
  "a.record_id, a.created_at, a.prev_hash, a.hash"

namespace mv::storage {

template <class Query>
Query& bind_audit_entry(Query& q, const AuditEntryRow& r) {
  return q.bind(r.id)
      .bind(r.business_id)
      .bind(r.seq)
      .bind(r.user_id)
      .bind(r.action)
      .bind(r.module)
      .bind(r.branch_id)
      .bind(r.ip_address)
      .bind(r.record_id)
      .bind(r.created_at)
      .bind(r.prev_hash)
      .bind(r.hash);
}

// Reads a row selected as MV_AUDIT_COLUMNS, starting at column `c`.
template <class Query>
AuditEntryRow read_audit_entry(const Query& q, int c = 0) {
  AuditEntryRow r;
  r.id = q.text(c++);
  r.business_id = q.text(c++);
  r.seq = q.int64(c++);
  r.user_id = q.text(c++);
  r.action = q.text(c++);
  r.module = q.text(c++);
  r.branch_id = q.text(c++);
  r.ip_address = q.text(c++);
  r.record_id = q.text(c++);
  r.created_at = q.int64(c++);
  r.prev_hash = q.text(c++);
  r.hash = q.text(c++);
  return r;
}

// Reads MV_AUDIT_COLUMNS_OF_A followed by the user's name and email and the
// branch's name, each NULL when there is none.
template <class Query>
AuditListRow read_audit_list_row(const Query& q) {
  AuditListRow r;
  r.entry = read_audit_entry(q);
  r.user_name = q.opt_text(12);
  r.user_email = q.opt_text(13);
  r.branch_name = q.opt_text(14);
  return r;
}

}  // namespace mv::storage
