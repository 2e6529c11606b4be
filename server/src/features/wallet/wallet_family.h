// How the wallet family plugs into the service. Nigerian banks and the
// account-name lookup (/wallet/banks, /wallet/resolve-account).
#pragma once

#include "features/family.h"

namespace mv::http {
void add_wallet_routes(Router& router);
}  // namespace mv::http

namespace mv::storage::sqlite {
void add_wallet_repos(SqliteEngine& engine);
}  // namespace mv::storage::sqlite

namespace mv::storage::postgres {
void add_wallet_repos(PgEngine& engine);
}  // namespace mv::storage::postgres

namespace mv::features {
Family wallet_family();
}  // namespace mv::features
