/*
 * Connects the /categories/business endpoints to the category functions of the domain. Each
 * handler reads its input, opens a read or write transaction through the context, calls the domain
 * inside it and turns the rows into a JSON reply. Rules given at registration decide who may call:
 * a signed-in member for reading, a holder of the inventory right for changes.
 */
#include "features/categories/categories.h"
#include "features/categories/category_family.h"
#include "features/categories/category_repo.h"
#include "features/categories/category_requests.h"
#include "features/categories/category_views.h"
#include "http/router.h"
#include "storage/store.h"
#include "validation/query.h"

namespace mv::http {
namespace {

using domain::Rule;
using nlohmann::json;

// One rule for create, update and delete, so a change here affects all three.
const Rule kManageCategories = Rule::any_of({"manage_inventory"});

json rows_json(const std::vector<storage::CategoryRow>& rows) {
  json out = json::array();
  for (const auto& c : rows) out.push_back(category_json(c));
  return out;
}

}  // namespace

void add_category_routes(Router& r) {
  // Any signed-in member reads categories (checkout and filters). With `page`
  // or `limit` the answer is a page; without, the selectors get a plain array.
  // `search` keeps the names that contain it, any case, in either form.
  r.add("GET", "/categories/business", Rule::signed_in(), [](RequestContext& ctx) {
    // Empty when the request asks for no page, which is what selects the plain array below.
    auto page = validation::page_request(ctx.query("page"), ctx.query("limit"));
    auto search = validation::read_category_search(ctx.query("search"));
    // Rows and total are read through the same transaction, so the page meta is worked out
    // alongside the rows it describes.
    return ctx.read([&](storage::Tx& tx) {
      if (!page) return json_reply(200, rows_json(domain::all_categories(tx, ctx.actor(), search)));
      auto p = domain::list_categories(tx, ctx.actor(), search, *page);
      return page_reply(rows_json(p.rows), p.meta);
    });
  });

  r.add("POST", "/categories/business", kManageCategories, [](RequestContext& ctx) {
    // The body is read before the write transaction opens, so parsing does not take place inside
    // it.
    auto in = validation::read_category(ctx.body());
    return ctx.write([&](storage::Tx& tx) {
      return created(category_json(domain::create_category(tx, ctx.deps(), ctx.actor(), in)),
                     "Category created.");
    });
  });

  r.add("PUT", "/categories/business/:id", kManageCategories, [](RequestContext& ctx) {
    // The same reader as for create: the name must be sent again even when only another field
    // changes.
    auto in = validation::read_category(ctx.body());
    return ctx.write([&](storage::Tx& tx) {
      return ok(
          category_json(domain::update_category(tx, ctx.deps(), ctx.actor(), ctx.param("id"), in)));
    });
  });

  r.add("DELETE", "/categories/business/:id", kManageCategories, [](RequestContext& ctx) {
    return ctx.write([&](storage::Tx& tx) {
      // An unknown id fails inside this call, so the success message is reached only after the
      // delete has run.
      domain::remove_category(tx, ctx.deps(), ctx.actor(), ctx.param("id"));
      return ok_message("Category deleted.");
    });
  });
}

}  // namespace mv::http
