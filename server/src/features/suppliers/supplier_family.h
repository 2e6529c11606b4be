// How the suppliers family plugs into the service. The business's directory
// of suppliers (/suppliers).
#pragma once

#include <vector>

#include "features/family.h"

namespace mv::http {
void add_supplier_routes(Router& router);
}  // namespace mv::http

namespace mv::storage::sqlite {
void add_supplier_repos(SqliteEngine& engine);
std::vector<Migration> supplier_migrations();
}  // namespace mv::storage::sqlite

namespace mv::storage::postgres {
void add_supplier_repos(PgEngine& engine);
std::vector<Migration> supplier_migrations();
}  // namespace mv::storage::postgres

namespace mv::features {
Family suppliers_family();
}  // namespace mv::features
