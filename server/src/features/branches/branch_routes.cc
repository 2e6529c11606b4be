/*
 * Maps the /branches routes onto the domain functions and wraps their results as JSON answers.
 * Reads run inside ctx.read and changes inside ctx.write, with the acting member passed along so
 * that the domain functions keep to that member's business. Refusals come from validation or the
 * domain functions, not from here.
 */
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

  r.add("POST", "/branches", Rule::owner(), [](RequestContext& ctx) {
    // The body is read before the transaction opens, so an invalid one is refused without starting
    // a write.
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
      // A refused removal leaves through fail() inside the call, so the message below is reached
      // only once the branch is removed.
      domain::remove_branch(tx, ctx.deps(), ctx.actor(), ctx.param("id"));
      return ok_message("Branch deleted.");
    });
  });
}

}  // namespace mv::http
