// The audit family's migrations on SQLite. Released migrations are never
// edited: a change of schema is a new, higher number here and in the
// PostgreSQL file beside this one.
#include "features/audit/audit_family.h"
#include "storage/sqlite/sqlite_engine.h"

namespace mv::storage::sqlite {
namespace {

// One chain per business: (business_id, seq) is unique, so two writers can
// never both add entry n.
const char* const kAuditEntries = R"SQL(
CREATE TABLE audit_entries (
  id TEXT PRIMARY KEY,
  business_id TEXT NOT NULL REFERENCES businesses(id),
  seq INTEGER NOT NULL CHECK (seq >= 1),
  user_id TEXT NOT NULL DEFAULT '',
  action TEXT NOT NULL,
  module TEXT NOT NULL,
  branch_id TEXT NOT NULL DEFAULT '',
  ip_address TEXT NOT NULL DEFAULT '',
  record_id TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL,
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

}  // namespace mv::storage::sqlite
