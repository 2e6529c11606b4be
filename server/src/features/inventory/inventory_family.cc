/*
 * Builds the record that hands the service the inventory routes and, for each storage engine, its
 * repositories and migrations.
 */
#include "features/inventory/inventory_family.h"

namespace mv::features {

Family inventory_family() {
  return {"inventory",
          http::add_inventory_routes,
          storage::sqlite::add_inventory_repos,
          storage::sqlite::inventory_migrations,
          storage::postgres::add_inventory_repos,
          storage::postgres::inventory_migrations};
}

}  // namespace mv::features
