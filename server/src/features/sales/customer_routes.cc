/*
 * Serves the customer directory and the purchase history of a single customer. Handlers read the
 * query or body first, then call the domain inside ctx.read or ctx.write, and build the JSON while
 * still in that callback. Amounts and quantities leave storage as whole kobo and quarters and are
 * converted at this edge. The rules at the top decide which rights open each route.
 */
#include "features/sales/customer_requests.h"
#include "features/sales/customers.h"
#include "features/sales/sale_family.h"
#include "features/sales/sale_repo.h"
#include "features/sales/sale_views.h"
#include "features/sales/sales.h"
#include "http/router.h"
#include "http/views.h"
#include "storage/store.h"
#include "validation/query.h"

namespace mv::http {
namespace {

using domain::Rule;
using nlohmann::json;

// The checkout's customer picker searches the directory and adds to it, so
// selling is enough for those two; the rest is the customers page's.
const Rule kList = Rule::any_of({"view_customers", "manage_customers", "create_sales"});
const Rule kCreate = Rule::any_of({"manage_customers", "create_sales"});
// Unlike the list, a single customer's details and history are not opened by create_sales alone.
const Rule kView = Rule::any_of({"view_customers", "manage_customers"});
const Rule kManage = Rule::any_of({"manage_customers"});

// Gives each route its own page size when the client names none. With a default of 10, ?page=3
// yields page 3 with limit 10 in place of whatever page_request filled in, while ?page=3&limit=50
// keeps 50. When page_request returns nothing, the fallback supplies the first-page request with
// the route's limit.
domain::PageRequest page_of(RequestContext& ctx, int64_t default_limit) {
  domain::PageRequest fallback;
  fallback.limit = default_limit;
  auto page = validation::page_request(ctx.query("page"), ctx.query("limit"));
  if (page && !ctx.query("limit")) page->limit = default_limit;
  return page.value_or(fallback);
}

}  // namespace

void add_customer_routes(Router& r) {
  r.add("GET", "/customers", kList, [](RequestContext& ctx) {
    auto page = page_of(ctx, 20);
    // Both the page and the filter are read before the storage callback, so a bad parameter ends
    // the request without a query.
    auto filter = validation::read_customer_filter(ctx.query("search"), ctx.query("status"));
    return ctx.read([&](storage::Tx& tx) {
      auto p = domain::list_customers(tx, ctx.actor(), filter, page);
      json rows = json::array();
      for (const auto& c : p.rows) rows.push_back(customer_json(c));
      return page_reply(rows, p.meta);
    });
  });

  r.add("GET", "/customers/:id", kView, [](RequestContext& ctx) {
    return ctx.read([&](storage::Tx& tx) {
      return ok(customer_json(domain::get_customer(tx, ctx.actor(), ctx.param("id"))));
    });
  });

  r.add("POST", "/customers", kCreate, [](RequestContext& ctx) {
    // Reading with creating set is what guarantees the name that create_customer relies on.
    auto in = validation::read_customer(ctx.body(), /*creating=*/true);
    return ctx.write([&](storage::Tx& tx) {
      return created(customer_json(domain::create_customer(tx, ctx.deps(), ctx.actor(), in)),
                     "Customer added.");
    });
  });

  r.add("PATCH", "/customers/:id", kManage, [](RequestContext& ctx) {
    auto in = validation::read_customer(ctx.body(), /*creating=*/false);
    return ctx.write([&](storage::Tx& tx) {
      return ok(
          customer_json(domain::update_customer(tx, ctx.deps(), ctx.actor(), ctx.param("id"), in)));
    });
  });

  // Takes no body: the status to set is fixed by the path.
  r.add("PATCH", "/customers/:id/archive", kManage, [](RequestContext& ctx) {
    return ctx.write([&](storage::Tx& tx) {
      return ok(
          customer_json(domain::archive_customer(tx, ctx.deps(), ctx.actor(), ctx.param("id"))));
    });
  });

  // Deletion is refused for a customer with sales, and the error thrown by the domain leaves the
  // callback before the success message is built.
  r.add("DELETE", "/customers/:id", kManage, [](RequestContext& ctx) {
    return ctx.write([&](storage::Tx& tx) {
      domain::remove_customer(tx, ctx.actor(), ctx.param("id"));
      return ok_message("Customer deleted.");
    });
  });

  r.add("GET", "/customers/:id/sales", kView, [](RequestContext& ctx) {
    auto page = page_of(ctx, 10);
    auto period = validation::read_period(ctx.query("startDate"), ctx.query("endDate"));
    return ctx.read([&](storage::Tx& tx) {
      // Called for its check alone: an unknown customer, or one of another business, gives a
      // not-found error rather than an empty page of sales.
      domain::get_customer(tx, ctx.actor(), ctx.param("id"));
      storage::SaleFilter f;
      f.customer_id = ctx.param("id");
      // An open end of the period is carried over as unset, so without dates the filter sets no
      // time limit.
      f.from_ms = period.from_ms;
      f.to_ms = period.to_ms;
      auto p = domain::list_sales(tx, ctx.actor(), f, page);
      return page_reply(sales_json(p.rows), p.meta);
    });
  });

  r.add("GET", "/customers/:id/summary", kView, [](RequestContext& ctx) {
    auto period = validation::read_period(ctx.query("startDate"), ctx.query("endDate"));
    return ctx.read([&](storage::Tx& tx) {
      auto s = domain::customer_summary(tx, ctx.actor(), ctx.param("id"), period);
      // A customer without purchases in the period still gets a full object, with zero amounts and
      // a null lastPurchaseDate.
      return ok({{"totalPurchases", s.purchases},
                 {"totalSpent", domain::naira_of(s.spent)},
                 {"avgOrderValue", domain::naira_of(s.average)},
                 {"lastPurchaseDate",
                  s.last_purchase_ms ? json(iso_time(*s.last_purchase_ms)) : json(nullptr)}});
    });
  });

  // A plain array, most bought first.
  r.add("GET", "/customers/:id/top-products", kView, [](RequestContext& ctx) {
    auto period = validation::read_period(ctx.query("startDate"), ctx.query("endDate"));
    int64_t limit = validation::read_top_limit(ctx.query("limit"));
    return ctx.read([&](storage::Tx& tx) {
      // Started as an array so that a customer without purchases gets [] and not null.
      json out = json::array();
      for (const auto& t :
           domain::customer_top_products(tx, ctx.actor(), ctx.param("id"), period, limit)) {
        // The row holds bare integers; wrapping them in Quarters and Kobo names their unit for the
        // conversion.
        out.push_back({{"itemId", t.item_id},
                       {"name", t.name},
                       {"totalQuantity", domain::quantity_of(domain::Quarters{t.quantity_q})},
                       {"salesCount", t.sales_count},
                       {"totalAmountSpent", domain::naira_of(domain::Kobo{t.amount_kobo})}});
      }
      return json_reply(200, out);
    });
  });
}

}  // namespace mv::http
