#include "features/documents/document_requests.h"
#include "features/expenses/expense_family.h"
#include "features/expenses/expense_requests.h"
#include "features/expenses/expense_views.h"
#include "features/expenses/expenses.h"
#include "http/router.h"
#include "storage/store.h"
#include "validation/query.h"

namespace mv::http {

void add_expense_routes(Router& r) {
  r.add("GET", "/expenses", domain::Rule::any_of({"view_expenses", "manage_expenses"}),
        [](RequestContext& ctx) {
          auto page = validation::page_request(ctx.query("page"), ctx.query("limit"))
                          .value_or(domain::PageRequest{});
          auto filter = validation::read_expense_filter(ctx.query("search"), ctx.query("category"));
          return ctx.read([&](storage::Tx& tx) {
            auto p = domain::list_expenses(tx, ctx.actor(), filter, page);
            return page_reply(expenses_json(p.rows), p.meta);
          });
        });
}

}  // namespace mv::http
