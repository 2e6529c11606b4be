/*
 * Bundles the business routes and both engines' repositories for registration, with null in the
 * slots where the catalogue family passes its migrations.
 */
#include "features/business/business_family.h"

namespace mv::features {

Family business_family() {
  return {"business",
          http::add_business_routes,
          storage::sqlite::add_business_repos,
          nullptr,
          storage::postgres::add_business_repos,
          nullptr};
}

}  // namespace mv::features
