// The stock alerts family's migrations on SQLite. Released migrations are never
// edited: a change of schema is a new, higher number here.
#include "features/alerts/alert_family.h"
#include "storage/sqlite/sqlite_engine.h"

namespace mv::storage::sqlite {
namespace {

const char* const kDismissals = R"SQL(
CREATE TABLE alert_dismissals (
  business_id TEXT NOT NULL REFERENCES businesses(id),
  alert_id TEXT NOT NULL,
  dismissed_at INTEGER NOT NULL,
  PRIMARY KEY (business_id, alert_id)
) WITHOUT ROWID;
)SQL";

}  // namespace

std::vector<Migration> alert_migrations() {
  return {
      {1, kDismissals, 6},
  };
}

}  // namespace mv::storage::sqlite
