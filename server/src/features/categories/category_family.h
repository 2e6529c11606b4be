// How the categories family plugs into the service. Item categories (/categories/business).
#pragma once

#include <vector>

#include "features/family.h"

namespace mv::http {
void add_category_routes(Router& router);
}  // namespace mv::http

namespace mv::storage::sqlite {
void add_category_repos(SqliteEngine& engine);
}  // namespace mv::storage::sqlite

namespace mv::storage::postgres {
void add_category_repos(PgEngine& engine);
}  // namespace mv::storage::postgres

namespace mv::features {
Family categories_family();
}  // namespace mv::features
