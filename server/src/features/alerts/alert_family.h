// How the alerts family plugs into the service. Stock alerts and their dismissals (/alerts).
#pragma once

#include <vector>

#include "features/family.h"

namespace mv::http {
void add_alert_routes(Router& router);
}  // namespace mv::http

namespace mv::storage::sqlite {
void add_alert_repos(SqliteEngine& engine);
std::vector<Migration> alert_migrations();
}  // namespace mv::storage::sqlite

namespace mv::storage::postgres {
void add_alert_repos(PgEngine& engine);
std::vector<Migration> alert_migrations();
}  // namespace mv::storage::postgres

namespace mv::features {
Family alerts_family();
}  // namespace mv::features
