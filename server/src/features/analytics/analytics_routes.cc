#include "features/analytics/analytics.h"
#include "features/analytics/analytics_family.h"
#include "features/analytics/analytics_views.h"
#include "http/router.h"
#include "storage/store.h"

namespace mv::http {
namespace {

using domain::Rule;

// Owners and super admins pass every permission check, so they always see both.
const Rule kDashboard = Rule::any_of({"view_reports", "view_analytics"});
const Rule kReports = Rule::any_of({"view_reports"});

}  // namespace

void add_analytics_routes(Router& r) {
  // The branch page's figures, read from the same stored totals as the
  // dashboard and the reports, so the three agree to the kobo.
  r.add("GET", "/branches/:id/metrics", Rule::owner(), [](RequestContext& ctx) {
    return ctx.read([&](storage::Tx& tx) {
      return ok(branch_metrics_json(
          domain::branch_figures(tx, ctx.deps(), ctx.actor(), ctx.param("id"))));
    });
  });

  r.add("GET", "/analytics/dashboard", kDashboard, [](RequestContext& ctx) {
    return ctx.read([&](storage::Tx& tx) {
      auto branch = domain::figures_branch(tx, ctx.actor(), ctx.query("branchId"));
      return ok(dashboard_json(domain::dashboard(tx, ctx.deps(), ctx.actor(), branch)));
    });
  });

  r.add("GET", "/analytics/aggregated-reports", kReports, [](RequestContext& ctx) {
    return ctx.read([&](storage::Tx& tx) {
      auto branch = domain::figures_branch(tx, ctx.actor(), ctx.query("branchId"));
      return json_reply(
          200, reports_json(domain::aggregated_reports(tx, ctx.deps(), ctx.actor(), branch)));
    });
  });

  r.add("GET", "/analytics/sales-report", kReports, [](RequestContext& ctx) {
    return ctx.read([&](storage::Tx& tx) {
      auto branch = domain::figures_branch(tx, ctx.actor(), ctx.query("branchId"));
      return ok(sales_report_json(domain::sales_report(tx, ctx.deps(), ctx.actor(), branch,
                                                       ctx.query("from"), ctx.query("to"))));
    });
  });
}

}  // namespace mv::http
