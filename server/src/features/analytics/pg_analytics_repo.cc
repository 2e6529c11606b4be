/*
 * Registers the shared SQL repository with the PostgreSQL engine, instantiated with that engine's
 * own Db and Query types.
 */
#include "features/analytics/analytics_family.h"
#include "features/analytics/analytics_repo_sql.h"
#include "storage/postgres/pg_db.h"
#include "storage/postgres/pg_engine.h"

namespace mv::storage::postgres {

void add_analytics_repos(PgEngine& engine) {
  engine.add_repo<AnalyticsRepo, StoredAnalyticsRepo<Db, Query>>();
}

}  // namespace mv::storage::postgres
