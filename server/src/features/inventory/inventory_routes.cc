/*
 * Binds the inventory URLs to domain calls, each with the permission rule that opens it. A typical
 * handler validates query or body first, then runs one domain function inside ctx.read or
 * ctx.write, and turns the resulting rows into JSON with the view functions. Bad input is
 * therefore refused before a transaction is opened. Registration order matters, since fixed paths
 * such as "expiry" share their position with ":id". The label route is the exception in shape: it
 * reads inside a transaction but builds its reply after it.
 */
#include "features/inventory/inventory.h"
#include "features/inventory/inventory_family.h"
#include "features/inventory/inventory_label.h"
#include "features/inventory/inventory_repo.h"
#include "features/inventory/inventory_requests.h"
#include "features/inventory/inventory_views.h"
#include "features/inventory/stock_figures.h"
#include "http/router.h"
#include "storage/store.h"
#include "validation/query.h"

namespace mv::http {
namespace {

using domain::Rule;
using nlohmann::json;

// Checkout lists and scans items too, so selling is enough to read them.
const Rule kReadForSale = Rule::any_of({"view_inventory", "create_sales"});
// Narrower than kReadForSale: a user with only create_sales can list and scan items but cannot
// open their details, history or label.
const Rule kView = Rule::any_of({"view_inventory"});
// Covers creating, editing and deleting an item alike.
const Rule kCreateUpdate = Rule::any_of({"create_update_inventory"});
// Stock counts and barcodes: managing stock or editing items.
const Rule kManageStock = Rule::any_of({"manage_inventory", "create_update_inventory"});
// The expiry watch; writing an item off from it (a reset to 0) is open to
// `manage_expiry` as well, every other adjustment still needs stock rights.
const Rule kViewExpiry = Rule::any_of({"view_expiry"});
// Passing this rule is not the whole check: the adjust-stock handler narrows what a holder of
// manage_expiry alone may send.
const Rule kAdjustStock =
    Rule::any_of({"manage_inventory", "create_update_inventory", "manage_expiry"});
const Rule kStockAnalytics = Rule::any_of({"view_analytics"});

// A query value, none when empty.
std::optional<std::string> given(const std::optional<std::string>& v) {
  return v && !v->empty() ? v : std::nullopt;
}

// Milliseconds from the injected clock, passed to the item views to work out daysRemaining.
int64_t now(RequestContext& ctx) { return ctx.deps().clock.now_ms(); }

}  // namespace

// Called with the router to fill. The handlers capture nothing at registration; whatever they need
// comes from the RequestContext of each call.
void add_inventory_routes(Router& r) {
  r.add("GET", "/inventory", kReadForSale, [](RequestContext& ctx) {
    // Without a usable page request the default PageRequest applies, so the list is paged in any
    // case.
    auto page = validation::page_request(ctx.query("page"), ctx.query("limit"))
                    .value_or(domain::PageRequest{});
    auto filter = validation::read_inventory_filter(
        ctx.query("search"), ctx.query("category"), ctx.query("branchId"),
        ctx.query("barcodeStatus"), ctx.query("barcodeSource"));
    return ctx.read([&](storage::Tx& tx) {
      auto p = domain::list_items(tx, ctx.actor(), filter, page);
      return page_reply(inventory_items_json(p.rows, now(ctx)), p.meta);
    });
  });

  // The expiry watch and the stock value, registered before the item routes so
  // that "expiry" and "analytics" are never taken for an id.
  r.add("GET", "/inventory/expiry", kViewExpiry, [](RequestContext& ctx) {
    auto page = validation::page_request(ctx.query("page"), ctx.query("limit"))
                    .value_or(domain::PageRequest{});
    // Reuses the list's filter reader for its trimming and length limit on search. The two barcode
    // filters are passed as nullopt, so they have no effect on this route even if the query
    // carries them.
    auto filter =
        validation::read_inventory_filter(ctx.query("search"), ctx.query("category"),
                                          ctx.query("branchId"), std::nullopt, std::nullopt);
    // Filled by position, so the order here has to follow the field order of ExpiryQuery.
    domain::ExpiryQuery query{filter.branch_id, filter.category, filter.search,
                              given(ctx.query("range"))};
    return ctx.read([&](storage::Tx& tx) {
      auto p = domain::expiry_list(tx, ctx.deps(), ctx.actor(), query, page);
      return page_reply(inventory_items_json(p.rows, now(ctx)), p.meta);
    });
  });

  r.add("GET", "/inventory/expiry/summary", kViewExpiry, [](RequestContext& ctx) {
    // The summary and the stock value go through read_scan, while the paged lists and single-item
    // reads use read.
    return ctx.read_scan([&](storage::Tx& tx) {
      auto c = domain::expiry_summary(tx, ctx.deps(), ctx.actor(), given(ctx.query("branchId")));
      return json_reply(200, expiry_summary_json(c));
    });
  });

  r.add("GET", "/inventory/analytics/stock", kStockAnalytics, [](RequestContext& ctx) {
    return ctx.read_scan([&](storage::Tx& tx) {
      auto v = domain::stock_value(tx, ctx.actor(), given(ctx.query("branchId")));
      return stock_value_reply(v);
    });
  });

  // Registered before the item routes so that a code can never be taken for an id.
  r.add("GET", "/inventory/lookup/barcode/:code", kReadForSale, [](RequestContext& ctx) {
    return ctx.read([&](storage::Tx& tx) {
      auto item = domain::find_item_by_barcode(tx, ctx.actor(), ctx.param("code"));
      return ok(inventory_item_json(item, now(ctx)));
    });
  });

  r.add("POST", "/inventory", kCreateUpdate, [](RequestContext& ctx) {
    auto in = validation::read_item(ctx.body(), /*creating=*/true);
    return ctx.write([&](storage::Tx& tx) {
      auto item = domain::create_item(tx, ctx.deps(), ctx.actor(), in);
      return created(inventory_item_json(item, now(ctx)), "Item created.");
    });
  });

  r.add("PATCH", "/inventory/:id", kCreateUpdate, [](RequestContext& ctx) {
    // Members that were not sent stay unset in `in`, which lets the update tell them apart from
    // those sent as null.
    auto in = validation::read_item(ctx.body(), /*creating=*/false);
    return ctx.write([&](storage::Tx& tx) {
      auto item = domain::update_item(tx, ctx.deps(), ctx.actor(), ctx.param("id"), in);
      return ok(inventory_item_json(item, now(ctx)));
    });
  });

  r.add("DELETE", "/inventory/:id", kCreateUpdate, [](RequestContext& ctx) {
    return ctx.write([&](storage::Tx& tx) {
      domain::remove_item(tx, ctx.deps(), ctx.actor(), ctx.param("id"));
      return ok_message("Item deleted.");
    });
  });

  r.add("POST", "/inventory/:id/adjust-stock", kAdjustStock, [](RequestContext& ctx) {
    auto in = validation::read_adjustment(ctx.body());
    // The route rule lets in three permissions, and this separates the two that give full stock
    // rights from manage_expiry. With manage_expiry alone, "reset" to 0 passes, while "reset" to 5
    // or "decrease" by 2 is forbidden. The test needs the parsed body, so it follows
    // read_adjustment, and it runs before the write transaction starts.
    bool stock_rights = domain::has_permission(ctx.actor(), "manage_inventory") ||
                        domain::has_permission(ctx.actor(), "create_update_inventory");
    if (!stock_rights && (in.type != "reset" || in.quantity.value != 0)) {
      throw domain::DomainError(domain::ErrorKind::kForbidden,
                                "You may only mark an expired item as removed (stock reset to 0).");
    }
    return ctx.write([&](storage::Tx& tx) {
      auto entry = domain::adjust_stock(tx, ctx.deps(), ctx.actor(), ctx.param("id"), in);
      return created(stock_adjustment_json(entry), "Stock adjusted.");
    });
  });

  r.add("GET", "/inventory/:id/details", kView, [](RequestContext& ctx) {
    return ctx.read([&](storage::Tx& tx) {
      auto d = domain::item_details(tx, ctx.actor(), ctx.param("id"));
      json out = inventory_item_json(d.item, now(ctx));
      // The totals are kept in quarters and go out as pieces, so an increase of 6 quarters shows
      // as 1.5.
      out["stats"] = {
          {"totalAdjustments", d.totals.count},
          {"totalIncreased", domain::quantity_of(domain::Quarters{d.totals.increased_q})},
          {"totalDecreased", domain::quantity_of(domain::Quarters{d.totals.decreased_q})}};
      return ok(out);
    });
  });

  r.add("GET", "/inventory/:id/history", kView, [](RequestContext& ctx) {
    return ctx.read([&](storage::Tx& tx) {
      // Starts as an array so that an item without adjustments answers [] and not null.
      json out = json::array();
      for (const auto& e : domain::item_history(tx, ctx.actor(), ctx.param("id"))) {
        out.push_back(stock_adjustment_json(e));
      }
      return ok(out);
    });
  });

  r.add("PATCH", "/inventory/:id/barcode", kManageStock, [](RequestContext& ctx) {
    auto change = validation::read_barcode_change(ctx.body());
    return ctx.write([&](storage::Tx& tx) {
      // change.first is the code and change.second its source; both are optional strings, so
      // swapping them would still compile.
      auto item = domain::set_barcode(tx, ctx.deps(), ctx.actor(), ctx.param("id"), change.first,
                                      change.second);
      return ok(inventory_item_json(item, now(ctx)));
    });
  });

  r.add("POST", "/inventory/:id/barcode/generate", kManageStock, [](RequestContext& ctx) {
    return ctx.write([&](storage::Tx& tx) {
      auto item = domain::generate_barcode(tx, ctx.deps(), ctx.actor(), ctx.param("id"));
      return created(inventory_item_json(item, now(ctx)), "Barcode generated.");
    });
  });

  r.add("GET", "/inventory/:id/barcode/label.pdf", kView, [](RequestContext& ctx) {
    // Checked first, so a bad count is refused without touching the database.
    int copies = validation::read_copies(ctx.query("copies"));
    storage::InventoryItemRow item;
    // The row leaves the transaction through the captured `item`; the empty response only
    // satisfies the callback's return type and is discarded.
    ctx.read([&](storage::Tx& tx) {
      item = domain::get_item(tx, ctx.actor(), ctx.param("id"));
      return HttpResponse{};
    });
    // This check must stay ahead of the rendering below, which dereferences the barcode.
    if (!item.barcode) {
      throw domain::DomainError(domain::ErrorKind::kInvalid,
                                "This item has no barcode yet. Generate or add one first.");
    }
    // Drawn outside the transaction: rendering needs no database.
    HttpResponse out;
    // The price handed to the label is the selling price of a single piece, not of a package.
    out.body = labels::render_label_pdf(
        {item.name, *item.barcode, domain::Kobo{item.piece_selling_kobo}}, copies);
    out.content_type = "application/pdf";
    return out;
  });
}

}  // namespace mv::http
