// How the wallet family plugs into the service. Nigerian banks and the
// account-name lookup (/wallet/banks, /wallet/resolve-account); referral codes
// and referrals (/referrals); commission configurations, platform payments and
// earnings (/commissions, /admin); the wallet's ledger, bank details and
// withdrawals (/wallet, /admin/withdrawals).
#pragma once

#include <vector>

#include "features/family.h"

namespace mv::http {
void add_wallet_routes(Router& router);
void add_referral_routes(Router& router);
void add_wallet_admin_routes(Router& router);
}  // namespace mv::http

namespace mv::storage::sqlite {
void add_wallet_repos(SqliteEngine& engine);
std::vector<Migration> wallet_migrations();
}  // namespace mv::storage::sqlite

namespace mv::storage::postgres {
void add_wallet_repos(PgEngine& engine);
std::vector<Migration> wallet_migrations();
}  // namespace mv::storage::postgres

namespace mv::features {
Family wallet_family();
}  // namespace mv::features
