/*
 * Hands the service the staff routes and the SQLite and Postgres repo registrations, in Family's
 * field order.
 */
#include "features/staff/staff_family.h"

namespace mv::features {

Family staff_family() {
  return {"staff",
          http::add_staff_routes,
          storage::sqlite::add_staff_repos,
          nullptr,
          storage::postgres::add_staff_repos,
          nullptr};
}

}  // namespace mv::features
