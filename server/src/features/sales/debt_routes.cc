#include "features/sales/debts.h"
#include "features/sales/sale_family.h"
#include "features/sales/sale_views.h"
#include "http/router.h"
#include "storage/store.h"

namespace mv::http {
namespace {

using domain::Rule;

// The sales history reads a sale's debt for its repayments; the debtors page
// reads debts of its own.
const Rule kViewDebt = Rule::any_of({"view_sales_history", "view_debtors", "manage_debtors"});

}  // namespace

void add_debt_routes(Router& r) {
  r.add("GET", "/debts/:id", kViewDebt, [](RequestContext& ctx) {
    return ctx.read([&](storage::Tx& tx) {
      auto v = domain::get_debt(tx, ctx.actor(), ctx.param("id"));
      return ok(debt_json(v.debt, v.history));
    });
  });
}

}  // namespace mv::http
