/*
 * Bundles the audit family's routes, repositories and migrations for both storage engines into one
 * Family value.
 */
#include "features/audit/audit_family.h"

namespace mv::features {

Family audit_family() {
  return {"audit",
          http::add_audit_routes,
          storage::sqlite::add_audit_repos,
          storage::sqlite::audit_migrations,
          storage::postgres::add_audit_repos,
          storage::postgres::audit_migrations};
}

}  // namespace mv::features
