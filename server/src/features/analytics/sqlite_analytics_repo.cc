/*
 * Registers the shared SQL repository with the SQLite engine, instantiated with that engine's own
 * Db and Query types.
 */
#include "features/analytics/analytics_family.h"
#include "features/analytics/analytics_repo_sql.h"
#include "storage/sqlite/sqlite_db.h"
#include "storage/sqlite/sqlite_engine.h"

namespace mv::storage::sqlite {

void add_analytics_repos(SqliteEngine& engine) {
  engine.add_repo<AnalyticsRepo, StoredAnalyticsRepo<Db, Query>>();
}

}  // namespace mv::storage::sqlite
