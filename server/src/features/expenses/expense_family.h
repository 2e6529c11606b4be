// How the expenses family plugs into the service. Expenses (/expenses).
#pragma once

#include <vector>

#include "features/family.h"

namespace mv::http {
void add_expense_routes(Router& router);
}  // namespace mv::http

namespace mv::storage::sqlite {
void add_expense_repos(SqliteEngine& engine);
}  // namespace mv::storage::sqlite

namespace mv::storage::postgres {
void add_expense_repos(PgEngine& engine);
}  // namespace mv::storage::postgres

namespace mv::features {
Family expenses_family();
}  // namespace mv::features
