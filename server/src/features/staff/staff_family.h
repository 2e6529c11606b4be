// How the staff family plugs into the service. The owner's staff: accounts, roles, branches and
// permissions (/users).
#pragma once

#include <vector>

#include "features/family.h"

namespace mv::http {
void add_staff_routes(Router& router);
}  // namespace mv::http

namespace mv::storage::sqlite {
void add_staff_repos(SqliteEngine& engine);
}  // namespace mv::storage::sqlite

namespace mv::storage::postgres {
void add_staff_repos(PgEngine& engine);
}  // namespace mv::storage::postgres

namespace mv::features {
Family staff_family();
}  // namespace mv::features
