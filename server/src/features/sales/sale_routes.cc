#include "features/sales/sale_family.h"
#include "features/sales/sale_requests.h"
#include "features/sales/sale_views.h"
#include "features/sales/sales.h"
#include "http/router.h"
#include "storage/store.h"
#include "validation/query.h"

namespace mv::http {
namespace {

using domain::Rule;
using nlohmann::json;

const Rule kSell = Rule::any_of({"create_sales"});
const Rule kHistory = Rule::any_of({"view_sales_history"});
// Order details open from the sales history and from a customer's purchases.
const Rule kOneSale = Rule::any_of({"view_sales_history", "view_customers"});
// The selling analytics, also reached from the fashion module.
const Rule kSoldItems = Rule::any_of({"view_analytics", "view_fashion_analytics"});

std::optional<std::string> given(const std::optional<std::string>& v) {
  return v && !v->empty() ? v : std::nullopt;
}

}  // namespace

void add_sale_routes(Router& r) {
  r.add("POST", "/sales", kSell, [](RequestContext& ctx) {
    auto in = validation::read_sale(ctx.body());
    return ctx.write([&](storage::Tx& tx) {
      return created(sale_json(domain::create_sale(tx, ctx.deps(), ctx.actor(), in)),
                     "Sale completed.");
    });
  });

  // The page of sales matching the query, and beside it the day's figures
  // and the debt statistics of the business (or of the branch asked for);
  // the other filters narrow the rows only.
  r.add("GET", "/sales", kHistory, [](RequestContext& ctx) {
    auto page = validation::page_request(ctx.query("page"), ctx.query("limit"))
                    .value_or(domain::PageRequest{});
    validation::SalesQuery q;
    q.search = ctx.query("search");
    q.branch_id = ctx.query("branchId");
    q.category = ctx.query("category");
    q.date = ctx.query("date");
    q.start_date = ctx.query("startDate");
    q.end_date = ctx.query("endDate");
    q.month = ctx.query("month");
    q.year = ctx.query("year");
    auto filter = validation::read_sales_filter(q);
    return ctx.read([&](storage::Tx& tx) {
      auto p = domain::list_sales(tx, ctx.actor(), filter, page);
      json answer = {{"data", sales_json(p.rows)},
                     {"meta",
                      {{"total", p.meta.total},
                       {"page", p.meta.page},
                       {"lastPage", p.meta.last_page},
                       {"limit", p.meta.limit}}}};
      add_sale_figures(answer, domain::sale_figures(tx, ctx.deps(), ctx.actor(), filter.branch_id));
      return json_reply(200, answer);
    });
  });

  // Registered before "/sales/:id" so that "analytics" is never taken for an id.
  r.add("GET", "/sales/analytics/available-items", kSoldItems, [](RequestContext& ctx) {
    return ctx.read_scan([&](storage::Tx& tx) {
      return sold_items_reply(domain::sold_items(tx, ctx.actor(), given(ctx.query("branchId")),
                                                 given(ctx.query("startDate")),
                                                 given(ctx.query("endDate"))));
    });
  });

  r.add("GET", "/sales/:id", kOneSale, [](RequestContext& ctx) {
    return ctx.read([&](storage::Tx& tx) {
      return ok(sale_json(domain::get_sale(tx, ctx.actor(), ctx.param("id"))));
    });
  });
}

}  // namespace mv::http
