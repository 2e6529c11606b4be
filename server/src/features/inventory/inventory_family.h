// How the inventory family plugs into the service. Items, stock adjustments, barcodes and labels
// (/inventory).
#pragma once

#include <vector>

#include "features/family.h"

namespace mv::http {
void add_inventory_routes(Router& router);
}  // namespace mv::http

namespace mv::storage::sqlite {
void add_inventory_repos(SqliteEngine& engine);
std::vector<Migration> inventory_migrations();
}  // namespace mv::storage::sqlite

namespace mv::storage::postgres {
void add_inventory_repos(PgEngine& engine);
std::vector<Migration> inventory_migrations();
}  // namespace mv::storage::postgres

namespace mv::features {
Family inventory_family();
}  // namespace mv::features
