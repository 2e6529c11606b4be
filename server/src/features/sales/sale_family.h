// How the sales family plugs into the service. Sales, the customers they are sold to and the debts
// they leave (/sales, /customers, /debts).
#pragma once

#include <vector>

#include "features/family.h"

namespace mv::http {
void add_sale_routes(Router& router);
void add_customer_routes(Router& router);
void add_debt_routes(Router& router);
}  // namespace mv::http

namespace mv::storage::sqlite {
void add_sale_repos(SqliteEngine& engine);
std::vector<Migration> sale_migrations();
}  // namespace mv::storage::sqlite

namespace mv::storage::postgres {
void add_sale_repos(PgEngine& engine);
std::vector<Migration> sale_migrations();
}  // namespace mv::storage::postgres

namespace mv::features {
Family sales_family();
}  // namespace mv::features
