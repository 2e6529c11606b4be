// How the audit family plugs into the service: the record of who changed what
// (/audit-logs), filled by every signed-in write through the router.
#pragma once

#include <vector>

#include "features/family.h"

namespace mv::http {
void add_audit_routes(Router& router);
}  // namespace mv::http

namespace mv::storage::sqlite {
void add_audit_repos(SqliteEngine& engine);
std::vector<Migration> audit_migrations();
}  // namespace mv::storage::sqlite

namespace mv::storage::postgres {
void add_audit_repos(PgEngine& engine);
std::vector<Migration> audit_migrations();
}  // namespace mv::storage::postgres

namespace mv::features {
Family audit_family();
}  // namespace mv::features
