/*
 * Registers the HTTP routes for fashion stock, sales, orders, clients and measurements, each with
 * the permission rule that guards it. A handler first reads the query or body through the
 * validation readers, which throw on bad input, and only then opens a read or write transaction.
 * Inside it one domain function does the work for the acting user, and a view function turns the
 * result into JSON for the reply. Handlers keep no state between requests; what they need comes
 * from the `RequestContext`.
 */
#include "features/fashion/fashion.h"
#include "features/fashion/fashion_family.h"
#include "features/fashion/fashion_requests.h"
#include "features/fashion/fashion_views.h"
#include "features/sales/sale_views.h"
#include "http/reply.h"
#include "http/router.h"
#include "storage/store.h"

namespace mv::http {
namespace {

using domain::Rule;
using nlohmann::ordered_json;

// The checkout lists the stock too.
const Rule kViewStock = Rule::any_of({"view_inventory", "create_sales"});
// Adding and changing items takes this one permission; create_sales alone opens the list but not
// the edits.
const Rule kManageStock = Rule::any_of({"manage_inventory"});
const Rule kSell = Rule::any_of({"create_sales"});
// One rule covers listing, creating and moving orders.
const Rule kOrders = Rule::any_of({"manage_fashion_orders"});
// Orders pick their client from the list, and measurements hang off it.
const Rule kViewClients =
    Rule::any_of({"view_fashion_customers", "view_fashion_measurements", "manage_fashion_orders"});
// Recording measurements along with a new client also takes
// view_fashion_measurements (checked by the rule itself).
const Rule kWriteClients = Rule::any_of({"view_fashion_customers", "manage_fashion_orders"});
// Narrower than kViewClients: manage_fashion_orders alone lets a user pick a client but not see
// the measurements.
const Rule kViewMeasurements =
    Rule::any_of({"view_fashion_customers", "view_fashion_measurements"});
// view_fashion_customers is enough to read records but not to write them.
const Rule kWriteMeasurements = Rule::any_of({"view_fashion_measurements"});

// The body again with its keys in the order sent; the router has already
// refused a body that is not a JSON object.
ordered_json ordered_body(RequestContext& ctx) {
  // Callers pass ctx.body() and ordered_body(ctx) as arguments of one call, and C++ leaves open
  // which runs first. Asking for the body here makes sure its check comes before the raw text is
  // parsed.
  ctx.body();
  const std::string& raw = ctx.raw_body();
  // An empty text would make parse() throw, so it becomes an empty object and the reader can
  // report the missing fields.
  return raw.empty() ? ordered_json::object() : ordered_json::parse(raw);
}

// Sales are registered here too, under their own rule. No route deletes an item; a PATCH can set
// its status to "archived" instead.
void add_stock_routes(Router& r) {
  r.add("GET", "/fashion/inventory", kViewStock, [](RequestContext& ctx) {
    auto page = validation::read_fashion_page(ctx.query("page"), ctx.query("limit"));
    // Read before the transaction starts, so a bad filter is refused without touching the storage.
    auto filter = validation::read_item_filter(ctx.query("search"), ctx.query("category"),
                                               ctx.query("status"));
    return ctx.read([&](storage::Tx& tx) {
      return fashion_page_reply(domain::list_fashion_items(tx, ctx.actor(), filter, page),
                                fashion_item_json);
    });
  });

  r.add("POST", "/fashion/inventory", kManageStock, [](RequestContext& ctx) {
    auto in = validation::read_new_fashion_item(ctx.body());
    return ctx.write([&](storage::Tx& tx) {
      return fashion_reply(
          201, fashion_item_json(domain::create_fashion_item(tx, ctx.deps(), ctx.actor(), in)),
          "Item added.");
    });
  });

  // Fields left out of the body arrive empty in `in`, and the item is named by the path, not the
  // body.
  r.add("PATCH", "/fashion/inventory/:id", kManageStock, [](RequestContext& ctx) {
    auto in = validation::read_fashion_item_changes(ctx.body());
    return ctx.write([&](storage::Tx& tx) {
      return fashion_reply(200, fashion_item_json(domain::update_fashion_item(
                                    tx, ctx.deps(), ctx.actor(), ctx.param("id"), in)));
    });
  });

  // Replies through the general sales views rather than fashion_reply, as the result has the shape
  // of a sale.
  r.add("POST", "/fashion/sales", kSell, [](RequestContext& ctx) {
    auto in = validation::read_fashion_sale(ctx.body());
    return ctx.write([&](storage::Tx& tx) {
      auto view = domain::create_fashion_sale(tx, ctx.deps(), ctx.actor(), in);
      nlohmann::json sale = sale_json(view);
      // Repeats the invoice number under a second key, added to what sale_json already gives.
      sale["transactionNo"] = view.sale.invoice_no;
      return created(sale, "Sale completed.");
    });
  });
}

void add_order_routes(Router& r) {
  r.add("GET", "/fashion/orders", kOrders, [](RequestContext& ctx) {
    auto page = validation::read_fashion_page(ctx.query("page"), ctx.query("limit"));
    auto status = validation::read_order_status_filter(ctx.query("status"));
    return ctx.read([&](storage::Tx& tx) {
      return fashion_page_reply(domain::list_orders(tx, ctx.actor(), status, page), order_json);
    });
  });

  r.add("POST", "/fashion/orders", kOrders, [](RequestContext& ctx) {
    auto in = validation::read_new_order(ctx.body());
    return ctx.write([&](storage::Tx& tx) {
      return fashion_reply(201, order_json(domain::create_order(tx, ctx.deps(), ctx.actor(), in)),
                           "Order created.");
    });
  });

  // The only change an order can get through these routes is its status; its client, amounts and
  // due date have no route.
  r.add("PATCH", "/fashion/orders/:id/status", kOrders, [](RequestContext& ctx) {
    auto status = validation::read_order_status(ctx.body());
    return ctx.write([&](storage::Tx& tx) {
      return fashion_reply(200, order_json(domain::move_order(tx, ctx.deps(), ctx.actor(),
                                                              ctx.param("id"), status)));
    });
  });
}

// Clients and measurements go together because a new client may bring a first record with it.
void add_client_routes(Router& r) {
  r.add("GET", "/fashion/customers", kViewClients, [](RequestContext& ctx) {
    auto page = validation::read_fashion_page(ctx.query("page"), ctx.query("limit"));
    auto search = validation::read_fashion_search(ctx.query("search"));
    return ctx.read([&](storage::Tx& tx) {
      return fashion_page_reply(domain::list_fashion_clients(tx, ctx.actor(), search, page),
                                fashion_client_json);
    });
  });

  // The route's rule covers the client alone. Since kWriteClients does not ask for
  // view_fashion_measurements, `in.measurements` must go through create_fashion_client, not be
  // stored separately here.
  r.add("POST", "/fashion/customers", kWriteClients, [](RequestContext& ctx) {
    auto in = validation::read_new_fashion_client(ctx.body(), ordered_body(ctx));
    return ctx.write([&](storage::Tx& tx) {
      auto made =
          domain::create_fashion_client(tx, ctx.deps(), ctx.actor(), in.client, in.measurements);
      ordered_json client = fashion_client_json(made.client);
      // The key is left out when no record was made, rather than sent as null.
      if (made.measurements) client["measurements"] = measurement_json(*made.measurements);
      return fashion_reply(201, client, "Client added.");
    });
  });

  r.add("PATCH", "/fashion/customers/:id", kWriteClients, [](RequestContext& ctx) {
    auto in = validation::read_fashion_client_changes(ctx.body());
    return ctx.write([&](storage::Tx& tx) {
      return fashion_reply(200, fashion_client_json(domain::update_fashion_client(
                                    tx, ctx.deps(), ctx.actor(), ctx.param("id"), in)));
    });
  });

  // The path takes the client's id here, while the PATCH below takes the id of a single record.
  r.add("GET", "/fashion/measurements/customer/:customerId", kViewMeasurements,
        [](RequestContext& ctx) {
          auto page = validation::read_fashion_page(ctx.query("page"), ctx.query("limit"));
          return ctx.read([&](storage::Tx& tx) {
            return fashion_page_reply(
                domain::list_measurements(tx, ctx.actor(), ctx.param("customerId"), page),
                measurement_json);
          });
        });

  r.add("POST", "/fashion/measurements", kWriteMeasurements, [](RequestContext& ctx) {
    // The client's id and the record.
    auto read = validation::read_new_measurement(ctx.body(), ordered_body(ctx));
    return ctx.write([&](storage::Tx& tx) {
      return fashion_reply(201,
                           measurement_json(domain::create_measurement(tx, ctx.deps(), ctx.actor(),
                                                                       read.first, read.second)),
                           "Measurements saved.");
    });
  });

  // Needs the ordered body as well: changed values are written back as a whole, in the order of
  // this request.
  r.add("PATCH", "/fashion/measurements/:id", kWriteMeasurements, [](RequestContext& ctx) {
    auto in = validation::read_measurement_changes(ctx.body(), ordered_body(ctx));
    return ctx.write([&](storage::Tx& tx) {
      return fashion_reply(200, measurement_json(domain::update_measurement(
                                    tx, ctx.deps(), ctx.actor(), ctx.param("id"), in)));
    });
  });
}

}  // namespace

// The entry point that fashion_family hands to the service. The order of the three calls carries
// no meaning, as no two of them register the same method and path.
void add_fashion_routes(Router& r) {
  add_stock_routes(r);
  add_order_routes(r);
  add_client_routes(r);
}

}  // namespace mv::http
