/*
 * Serves /suppliers: listing, creating, changing and deleting. Each handler first reads what it
 * needs from the query or body, then runs the domain function inside ctx.read or ctx.write and
 * shapes the result as JSON. The business comes from the actor, not from the request's fields.
 */
#include "features/suppliers/supplier_family.h"
#include "features/suppliers/supplier_requests.h"
#include "features/suppliers/supplier_views.h"
#include "features/suppliers/suppliers.h"
#include "http/router.h"
#include "storage/store.h"
#include "validation/query.h"

namespace mv::http {
namespace {

using domain::Rule;

// Either permission opens the list, so someone who manages suppliers needs no separate right to
// view them.
const Rule kViewSuppliers = Rule::any_of({"view_suppliers", "manage_suppliers"});
const Rule kManageSuppliers = Rule::any_of({"manage_suppliers"});

}  // namespace

void add_supplier_routes(Router& r) {
  // With `page` or `limit` the answer is a page; without, a plain array of
  // every (matching) supplier. The desktop reads either.
  r.add("GET", "/suppliers", kViewSuppliers, [](RequestContext& ctx) {
    auto page = validation::page_request(ctx.query("page"), ctx.query("limit"));
    auto search = validation::read_supplier_search(ctx.query("search"));
    return ctx.read([&](storage::Tx& tx) {
      // The unpaged call asks for all rows and skips the count that a page needs for its meta.
      if (!page)
        return json_reply(200, suppliers_json(domain::all_suppliers(tx, ctx.actor(), search)));
      auto p = domain::list_suppliers(tx, ctx.actor(), search, *page);
      return page_reply(suppliers_json(p.rows), p.meta);
    });
  });

  r.add("POST", "/suppliers", kManageSuppliers, [](RequestContext& ctx) {
    auto in = validation::read_new_supplier(ctx.body());
    return ctx.write([&](storage::Tx& tx) {
      return created(supplier_json(domain::create_supplier(tx, ctx.deps(), ctx.actor(), in)),
                     "Supplier created.");
    });
  });

  r.add("PATCH", "/suppliers/:id", kManageSuppliers, [](RequestContext& ctx) {
    // Fields not sent stay unset in the result, and update_supplier leaves those columns as they
    // are.
    auto in = validation::read_supplier_changes(ctx.body());
    return ctx.write([&](storage::Tx& tx) {
      return ok(
          supplier_json(domain::update_supplier(tx, ctx.deps(), ctx.actor(), ctx.param("id"), in)));
    });
  });

  r.add("DELETE", "/suppliers/:id", kManageSuppliers, [](RequestContext& ctx) {
    return ctx.write([&](storage::Tx& tx) {
      // Returns nothing, so the reply carries only a message; an unknown id fails before that line
      // is reached.
      domain::remove_supplier(tx, ctx.actor(), ctx.param("id"));
      return ok_message("Supplier deleted.");
    });
  });
}

}  // namespace mv::http
