/*
 * Gathers the analytics routes, repositories and migrations for both database engines into one
 * Family, in the order its fields expect.
 */
#include "features/analytics/analytics_family.h"

namespace mv::features {

Family analytics_family() {
  return {"analytics",
          http::add_analytics_routes,
          storage::sqlite::add_analytics_repos,
          storage::sqlite::analytics_migrations,
          storage::postgres::add_analytics_repos,
          storage::postgres::analytics_migrations};
}

}  // namespace mv::features
