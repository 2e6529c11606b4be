// How the business family plugs into the service. The business profile (/business/profile).
#pragma once

#include <vector>

#include "features/family.h"

namespace mv::http {
void add_business_routes(Router& router);
}  // namespace mv::http

namespace mv::storage::sqlite {
void add_business_repos(SqliteEngine& engine);
}  // namespace mv::storage::sqlite

namespace mv::storage::postgres {
void add_business_repos(PgEngine& engine);
}  // namespace mv::storage::postgres

namespace mv::features {
Family business_family();
}  // namespace mv::features
