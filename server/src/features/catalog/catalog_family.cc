/*
 * Bundles the catalogue's routes with each engine's repositories and migrations, in the order the
 * Family members expect.
 */
#include "features/catalog/catalog_family.h"

namespace mv::features {

Family catalog_family() {
  return {"catalog",
          http::add_catalog_routes,
          storage::sqlite::add_catalog_repos,
          storage::sqlite::catalog_migrations,
          storage::postgres::add_catalog_repos,
          storage::postgres::catalog_migrations};
}

}  // namespace mv::features
