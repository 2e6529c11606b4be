#include <algorithm>

#include "domain/alerts.h"
#include "http/document_views.h"
#include "http/routes/routes.h"
#include "validation/query.h"

namespace mv::http {

void add_alert_routes(Router& r) {
  // Alerts show the stock, so they need what reading the stock needs.
  r.add("GET", "/alerts", domain::Rule::any_of({"view_inventory", "create_sales"}),
        [](RequestContext& ctx) {
          // Without paging the most urgent page of the largest size is sent: the
          // desktop keeps the answer as its notifications.
          auto page = validation::page_request(ctx.query("page"), ctx.query("limit"))
                          .value_or(domain::PageRequest{1, domain::PageRequest::kMaxLimit});
          return ctx.read([&](storage::Tx& tx) {
            auto all = domain::stock_alerts(tx, ctx.deps(), ctx.actor());
            auto meta = domain::page_meta(static_cast<int64_t>(all.size()), page);
            nlohmann::json rows = nlohmann::json::array();
            int64_t end =
                std::min<int64_t>(static_cast<int64_t>(all.size()), page.offset() + page.limit);
            for (int64_t i = page.offset(); i < end; ++i) rows.push_back(alert_json(all[i]));
            return page_reply(rows, meta);
          });
        });
}

}  // namespace mv::http
