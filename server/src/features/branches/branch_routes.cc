#include "features/branches/branch_family.h"
#include "features/branches/branch_requests.h"
#include "features/branches/branch_views.h"
#include "features/branches/branches.h"
#include "http/router.h"
#include "storage/store.h"

namespace mv::http {
namespace {

using domain::Rule;
using nlohmann::json;

}  // namespace

void add_branch_routes(Router& r) {
  // Every signed-in member reads branches: they fill the selectors of checkout,
  // filters and staff screens. Changing them is for owners.
  r.add("GET", "/branches", Rule::signed_in(), [](RequestContext& ctx) {
    return ctx.read(
        [&](storage::Tx& tx) { return ok(branches_json(domain::list_branches(tx, ctx.actor()))); });
  });

  r.add("GET", "/branches/:id", Rule::signed_in(), [](RequestContext& ctx) {
    return ctx.read([&](storage::Tx& tx) {
      return ok(branch_json(domain::get_branch(tx, ctx.actor(), ctx.param("id"))));
    });
  });

  r.add("GET", "/branches/:id/metrics", Rule::owner(), [](RequestContext& ctx) {
    return ctx.read([&](storage::Tx& tx) {
      auto m = domain::branch_metrics(tx, ctx.deps(), ctx.actor(), ctx.param("id"));
      // Sales arrive with the sales routes; until then the figures are zero.
      json weekly = json::array();
      for (const auto& day : m.last_seven_days) {
        weekly.push_back({{"_id", day}, {"count", 0}, {"revenue", 0}});
      }
      return ok({{"summary",
                  {{"totalRevenue", 0},
                   {"totalProfit", 0},
                   {"totalSales", 0},
                   {"staffCount", m.staff_count}}},
                 {"weeklySales", weekly},
                 {"topItems", json::array()},
                 {"recentSales", json::array()}});
    });
  });

  r.add("POST", "/branches", Rule::owner(), [](RequestContext& ctx) {
    auto in = validation::read_branch(ctx.body(), /*creating=*/true);
    return ctx.write([&](storage::Tx& tx) {
      return created(branch_json(domain::create_branch(tx, ctx.deps(), ctx.actor(), in)),
                     "Branch created.");
    });
  });

  r.add("PATCH", "/branches/:id", Rule::owner(), [](RequestContext& ctx) {
    auto in = validation::read_branch(ctx.body(), /*creating=*/false);
    return ctx.write([&](storage::Tx& tx) {
      return ok(
          branch_json(domain::update_branch(tx, ctx.deps(), ctx.actor(), ctx.param("id"), in)));
    });
  });

  r.add("DELETE", "/branches/:id", Rule::owner(), [](RequestContext& ctx) {
    return ctx.write([&](storage::Tx& tx) {
      domain::remove_branch(tx, ctx.deps(), ctx.actor(), ctx.param("id"));
      return ok_message("Branch deleted.");
    });
  });
}

}  // namespace mv::http
