/*
 * Fills one router with the routes of every family declared in routes.h, by calling their
 * functions in turn.
 */
#include "http/routes/routes.h"

namespace mv::http {

// The call order here is the order in which Router::routes() lists the families.
void add_all_routes(Router& router) {
  add_account_routes(router);
  add_business_routes(router);
  add_staff_routes(router);
  add_branch_routes(router);
  add_category_routes(router);
  add_inventory_routes(router);
  add_sale_routes(router);
  add_customer_routes(router);
  add_debt_routes(router);
  add_document_routes(router);
  add_expense_routes(router);
  add_alert_routes(router);
}

}  // namespace mv::http
