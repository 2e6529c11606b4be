/*
 * Binds the shared SQL repositories to SQLite's Db and Query and registers them under the
 * interfaces the domain code asks for.
 */
#include "features/wallet/wallet_family.h"
#include "features/wallet/wallet_sql.h"
#include "storage/sqlite/sqlite_db.h"
#include "storage/sqlite/sqlite_engine.h"

namespace mv::storage::sqlite {

void add_wallet_repos(SqliteEngine& engine) {
  engine.add_repo<ReferralRepo, wallet_sql::ReferralRepoOn<Db, Query>>();
  engine.add_repo<WalletRepo, wallet_sql::WalletRepoOn<Db, Query>>();
}

}  // namespace mv::storage::sqlite
