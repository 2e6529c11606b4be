// How the accounts family plugs into the service. Sign-up, sign-in and tokens, password resets and
// changes (/auth, /business/register, /users/change-password).
#pragma once

#include <vector>

#include "features/family.h"

namespace mv::http {
void add_account_routes(Router& router);
}  // namespace mv::http

namespace mv::storage::sqlite {
void add_account_repos(SqliteEngine& engine);
std::vector<Migration> account_migrations();
}  // namespace mv::storage::sqlite

namespace mv::storage::postgres {
void add_account_repos(PgEngine& engine);
std::vector<Migration> account_migrations();
}  // namespace mv::storage::postgres

namespace mv::features {
Family accounts_family();
}  // namespace mv::features
