/*
 * Bundles the branches family's routes and repositories; the migration slots are null for both
 * engines.
 */
#include "features/branches/branch_family.h"

namespace mv::features {

Family branches_family() {
  return {"branches",
          http::add_branch_routes,
          storage::sqlite::add_branch_repos,
          nullptr,
          storage::postgres::add_branch_repos,
          nullptr};
}

}  // namespace mv::features
