// The stock alerts family's migrations on PostgreSQL. Released migrations are
// never edited: a change of schema is a new, higher number here and in the
// SQLite file beside this one.
#include "features/alerts/alert_family.h"
#include "storage/postgres/pg_engine.h"

namespace mv::storage::postgres {
namespace {

const char* const kDismissals = R"SQL(
CREATE TABLE alert_dismissals (
  business_id TEXT NOT NULL REFERENCES businesses(id),
  alert_id TEXT NOT NULL,
  dismissed_at BIGINT NOT NULL,
  PRIMARY KEY (business_id, alert_id)
);
)SQL";

}  // namespace

std::vector<Migration> alert_migrations() {
  return {
      {1, kDismissals},
  };
}

}  // namespace mv::storage::postgres
