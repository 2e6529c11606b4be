// One function per route family; each adds its routes to the router. A new
// family is a new file here plus one line in add_all_routes (routes.cc).
#pragma once

#include "http/router.h"

namespace mv::http {

void add_account_routes(Router& router);    // /auth, /business/register, /users/change-password
void add_business_routes(Router& router);   // /business/profile
void add_staff_routes(Router& router);      // /users
void add_branch_routes(Router& router);     // /branches
void add_category_routes(Router& router);   // /categories/business
void add_inventory_routes(Router& router);  // /inventory

void add_sale_routes(Router& router);      // /sales
void add_customer_routes(Router& router);  // /customers
void add_debt_routes(Router& router);      // /debts

void add_document_routes(Router& router);  // /invoices, /estimates
void add_expense_routes(Router& router);   // /expenses
void add_alert_routes(Router& router);     // /alerts

void add_all_routes(Router& router);

}  // namespace mv::http
