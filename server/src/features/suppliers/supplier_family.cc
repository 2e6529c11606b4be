/*
 * Gathers the suppliers' routes, repositories and migrations into one Family value.
 */
#include "features/suppliers/supplier_family.h"

namespace mv::features {

Family suppliers_family() {
  // Filled by position: SQLite's pair precedes PostgreSQL's.
  return {"suppliers",
          http::add_supplier_routes,
          storage::sqlite::add_supplier_repos,
          storage::sqlite::supplier_migrations,
          storage::postgres::add_supplier_repos,
          storage::postgres::supplier_migrations};
}

}  // namespace mv::features
