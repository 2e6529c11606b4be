/*
 * Assembles the expenses family's entry: its name, its routes and a repository registration for
 * each engine.
 */
#include "features/expenses/expense_family.h"

namespace mv::features {

Family expenses_family() {
  return {"expenses",
          http::add_expense_routes,
          storage::sqlite::add_expense_repos,
          nullptr,
          storage::postgres::add_expense_repos,
          nullptr};
}

}  // namespace mv::features
