#include <algorithm>

#include "features/alerts/alert_family.h"
#include "features/alerts/alert_views.h"
#include "features/alerts/alerts.h"
#include "http/router.h"
#include "storage/store.h"
#include "validation/query.h"

namespace mv::http {

namespace {

// Alerts show the stock, so they need what reading the stock needs.
const domain::Rule kAlerts = domain::Rule::any_of({"view_inventory", "create_sales"});

}  // namespace

void add_alert_routes(Router& r) {
  r.add("GET", "/alerts", kAlerts, [](RequestContext& ctx) {
    // Without paging the most urgent page of the largest size is sent: the
    // desktop keeps the answer as its notifications.
    auto page = validation::page_request(ctx.query("page"), ctx.query("limit"))
                    .value_or(domain::PageRequest{1, domain::PageRequest::kMaxLimit});
    return ctx.read([&](storage::Tx& tx) {
      auto all = domain::stock_alerts(tx, ctx.deps(), ctx.actor());
      auto meta = domain::page_meta(static_cast<int64_t>(all.size()), page);
      nlohmann::json rows = nlohmann::json::array();
      int64_t end = std::min<int64_t>(static_cast<int64_t>(all.size()), page.offset() + page.limit);
      for (int64_t i = page.offset(); i < end; ++i) rows.push_back(alert_json(all[i]));
      return page_reply(rows, meta);
    });
  });

  r.add("DELETE", "/alerts/:id", kAlerts, [](RequestContext& ctx) {
    return ctx.write([&](storage::Tx& tx) {
      domain::dismiss_alert(tx, ctx.deps(), ctx.actor(), ctx.param("id"));
      return ok_message("Alert dismissed.");
    });
  });
}

}  // namespace mv::http
