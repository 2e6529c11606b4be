// The audit family's migrations on PostgreSQL. Released migrations are never
// edited: a change of schema is a new, higher number here and in the
// SQLite file beside this one.
#include "features/audit/audit_family.h"
#include "storage/postgres/pg_engine.h"

namespace mv::storage::postgres {
namespace {

// One chain per business: (business_id, seq) is unique, so two writers can
// never both add entry n.
const char* const kAuditEntries = R"SQL(
CREATE TABLE audit_entries (
  id TEXT COLLATE "C" PRIMARY KEY,
  business_id TEXT NOT NULL REFERENCES businesses(id),
  seq BIGINT NOT NULL CHECK (seq >= 1),
  user_id TEXT NOT NULL DEFAULT '',
  action TEXT NOT NULL,
  module TEXT NOT NULL,
  branch_id TEXT NOT NULL DEFAULT '',
  ip_address TEXT NOT NULL DEFAULT '',
  record_id TEXT NOT NULL DEFAULT '',
  created_at BIGINT NOT NULL,
  prev_hash TEXT NOT NULL,
  hash TEXT NOT NULL
);
CREATE UNIQUE INDEX audit_entries_chain ON audit_entries(business_id, seq);
)SQL";

}  // namespace

std::vector<Migration> audit_migrations() {
  return {
      {1, kAuditEntries},
  };
}

}  // namespace mv::storage::postgres
