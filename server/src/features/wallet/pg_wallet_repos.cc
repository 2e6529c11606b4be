/*
 * Registers the referral and wallet repositories with the PostgreSQL engine, instantiating the SQL
 * templates for it.
 */
#include "features/wallet/wallet_family.h"
#include "features/wallet/wallet_sql.h"
#include "storage/postgres/pg_db.h"
#include "storage/postgres/pg_engine.h"

namespace mv::storage::postgres {

void add_wallet_repos(PgEngine& engine) {
  engine.add_repo<ReferralRepo, wallet_sql::ReferralRepoOn<Db, Query>>();
  engine.add_repo<WalletRepo, wallet_sql::WalletRepoOn<Db, Query>>();
}

}  // namespace mv::storage::postgres
