// How the catalogue family plugs into the service. The business's price list
// of products and services (/catalog), kept apart from the stock.
#pragma once

#include <vector>

#include "features/family.h"

namespace mv::http {
void add_catalog_routes(Router& router);
}  // namespace mv::http

namespace mv::storage::sqlite {
void add_catalog_repos(SqliteEngine& engine);
std::vector<Migration> catalog_migrations();
}  // namespace mv::storage::sqlite

namespace mv::storage::postgres {
void add_catalog_repos(PgEngine& engine);
std::vector<Migration> catalog_migrations();
}  // namespace mv::storage::postgres

namespace mv::features {
Family catalog_family();
}  // namespace mv::features
