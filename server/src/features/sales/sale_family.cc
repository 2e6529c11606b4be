/*
 * Bundles the sales routes with the SQLite and Postgres repositories and migrations into one
 * Family. The initializer is positional, so its order must match what Family expects.
 */
#include "features/sales/sale_family.h"

#include "http/router.h"

namespace mv::features {
namespace {

void add_sales_routes(http::Router& router) {
  http::add_sale_routes(router);
  http::add_customer_routes(router);
  http::add_debt_routes(router);
}

}  // namespace

Family sales_family() {
  return {"sales",
          add_sales_routes,
          storage::sqlite::add_sale_repos,
          storage::sqlite::sale_migrations,
          storage::postgres::add_sale_repos,
          storage::postgres::sale_migrations};
}

}  // namespace mv::features
