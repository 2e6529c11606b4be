// How the analytics family plugs into the service: the dashboard's and the
// reports' figures (/analytics), read from totals kept per day as sales and
// expenses are stored.
#pragma once

#include <vector>

#include "features/family.h"

namespace mv::http {
void add_analytics_routes(Router& router);
}  // namespace mv::http

namespace mv::storage::sqlite {
void add_analytics_repos(SqliteEngine& engine);
std::vector<Migration> analytics_migrations();
}  // namespace mv::storage::sqlite

namespace mv::storage::postgres {
void add_analytics_repos(PgEngine& engine);
std::vector<Migration> analytics_migrations();
}  // namespace mv::storage::postgres

namespace mv::features {
Family analytics_family();
}  // namespace mv::features
