// How the payment methods family plugs into the service. The ways customers
// pay the business (/business-payment-methods).
#pragma once

#include <vector>

#include "features/family.h"

namespace mv::http {
void add_payment_method_routes(Router& router);
}  // namespace mv::http

namespace mv::storage::sqlite {
void add_payment_method_repos(SqliteEngine& engine);
std::vector<Migration> payment_method_migrations();
}  // namespace mv::storage::sqlite

namespace mv::storage::postgres {
void add_payment_method_repos(PgEngine& engine);
std::vector<Migration> payment_method_migrations();
}  // namespace mv::storage::postgres

namespace mv::features {
Family payment_methods_family();
}  // namespace mv::features
