/*
 * Gathers the alerts routes with the repositories and migrations of both storage engines into one
 * Family value.
 */
#include "features/alerts/alert_family.h"

namespace mv::features {

Family alerts_family() {
  return {"alerts",
          http::add_alert_routes,
          storage::sqlite::add_alert_repos,
          storage::sqlite::alert_migrations,
          storage::postgres::add_alert_repos,
          storage::postgres::alert_migrations};
}

}  // namespace mv::features
