/*
 * Bundles the fashion module's routes, repositories and migrations for both storage engines into
 * one `Family` value for the service.
 */
#include "features/fashion/fashion_family.h"

namespace mv::features {

Family fashion_family() {
  return {"fashion",
          http::add_fashion_routes,
          storage::sqlite::add_fashion_repos,
          storage::sqlite::fashion_migrations,
          storage::postgres::add_fashion_repos,
          storage::postgres::fashion_migrations};
}

}  // namespace mv::features
