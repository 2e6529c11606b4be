// How the branches family plugs into the service. Branches of a business (/branches).
#pragma once

#include <vector>

#include "features/family.h"

namespace mv::http {
void add_branch_routes(Router& router);
}  // namespace mv::http

namespace mv::storage::sqlite {
void add_branch_repos(SqliteEngine& engine);
}  // namespace mv::storage::sqlite

namespace mv::storage::postgres {
void add_branch_repos(PgEngine& engine);
}  // namespace mv::storage::postgres

namespace mv::features {
Family branches_family();
}  // namespace mv::features
