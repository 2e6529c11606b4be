// How the fashion family plugs into the service. The fashion module
// (/fashion/...): its stock, sales, clients, measurements and orders.
#pragma once

#include <vector>

#include "features/family.h"

namespace mv::http {
void add_fashion_routes(Router& router);
}  // namespace mv::http

namespace mv::storage::sqlite {
void add_fashion_repos(SqliteEngine& engine);
std::vector<Migration> fashion_migrations();
}  // namespace mv::storage::sqlite

namespace mv::storage::postgres {
void add_fashion_repos(PgEngine& engine);
std::vector<Migration> fashion_migrations();
}  // namespace mv::storage::postgres

namespace mv::features {
Family fashion_family();
}  // namespace mv::features
