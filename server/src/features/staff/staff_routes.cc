/*
 * Connects the /users routes to the staff operations. A route pairs a Rule with a handler: viewing
 * takes either staff right, changing takes manage_staff, and editing permissions takes the owner
 * rule. Handlers with a body parse it, and hash a password if there is one, before ctx.write opens
 * the transaction; the domain call and the building of the reply then run inside the callback.
 */
#include "domain/errors.h"
#include "features/staff/staff.h"
#include "features/staff/staff_family.h"
#include "features/staff/staff_requests.h"
#include "features/staff/staff_views.h"
#include "http/router.h"
#include "storage/store.h"
#include "validation/query.h"

namespace mv::http {
namespace {

using domain::Rule;
using nlohmann::json;

// Staff & Permissions lives behind the owner gate; people who manage staff may
// not grant permissions (they could grant themselves everything).
const Rule kViewStaff = Rule::any_of({"view_staff", "manage_staff"});
// Passing this rule is not enough to change an existing member, since staff_target compares rights
// once more.
const Rule kManageStaff = Rule::any_of({"manage_staff"});

}  // namespace

void add_staff_routes(Router& r) {
  r.add("GET", "/users", kViewStaff, [](RequestContext& ctx) {
    std::optional<std::string> branch = ctx.query("branchId");
    // An empty branchId in the query counts as no filter.
    if (branch && branch->empty()) branch.reset();
    // A malformed id gets the same answer as an unknown branch, before a transaction is opened.
    if (branch && !validation::plausible_id(*branch)) {
      domain::fail(domain::ErrorKind::kNotFound, "Branch not found.");
    }
    return ctx.read([&](storage::Tx& tx) {
      // Started as an array so that an empty result is [] and not null.
      json rows = json::array();
      for (const auto& u : domain::list_staff(tx, ctx.actor(), branch)) {
        rows.push_back(staff_json(u));
      }
      return ok(rows);
    });
  });

  r.add("POST", "/users", kManageStaff, [](RequestContext& ctx) {
    auto in = validation::read_new_staff(ctx.body());
    auto password = domain::prepare_staff_password(in.password);
    return ctx.write([&](storage::Tx& tx) {
      auto u = domain::create_staff(tx, ctx.deps(), ctx.actor(), in, password);
      // The mail is mentioned in the one case where create_staff sends it, a generated password.
      return created(staff_json(u), password.generated
                                        ? "Staff member added. Their password was emailed to them."
                                        : "Staff member added.");
    });
  });

  r.add("PATCH", "/users/:id", kManageStaff, [](RequestContext& ctx) {
    auto changes = validation::read_staff_changes(ctx.body());
    return ctx.write([&](storage::Tx& tx) {
      return ok(
          staff_json(domain::update_staff(tx, ctx.deps(), ctx.actor(), ctx.param("id"), changes)));
    });
  });

  r.add("DELETE", "/users/:id", kManageStaff, [](RequestContext& ctx) {
    return ctx.write([&](storage::Tx& tx) {
      domain::remove_staff(tx, ctx.deps(), ctx.actor(), ctx.param("id"));
      return ok_message("Staff member removed.");
    });
  });

  // Disable and enable share one operation and differ in the last argument.
  r.add("PATCH", "/users/:id/disable", kManageStaff, [](RequestContext& ctx) {
    return ctx.write([&](storage::Tx& tx) {
      return ok(staff_json(
          domain::set_staff_access(tx, ctx.deps(), ctx.actor(), ctx.param("id"), false)));
    });
  });

  r.add("PATCH", "/users/:id/enable", kManageStaff, [](RequestContext& ctx) {
    return ctx.write([&](storage::Tx& tx) {
      return ok(
          staff_json(domain::set_staff_access(tx, ctx.deps(), ctx.actor(), ctx.param("id"), true)));
    });
  });

  r.add("PATCH", "/users/:id/reset-password", kManageStaff, [](RequestContext& ctx) {
    auto chosen = validation::read_staff_password_reset(ctx.body());
    // A chosen password under 8 bytes fails here, before the write begins.
    auto password = domain::prepare_staff_password(chosen);
    return ctx.write([&](storage::Tx& tx) {
      domain::reset_staff_password(tx, ctx.deps(), ctx.actor(), ctx.param("id"), password);
      return ok_message("Password reset.");
    });
  });

  r.add("GET", "/users/:id/permissions", kViewStaff, [](RequestContext& ctx) {
    return ctx.read([&](storage::Tx& tx) {
      // The reply nests this map, as in {permissions: {view_staff: true}}; a member without grants
      // gives an empty object, not null.
      json grants = json::object();
      for (const auto& [k, v] : domain::staff_permissions(tx, ctx.actor(), ctx.param("id"))) {
        grants[k] = v;
      }
      return ok({{"permissions", grants}});
    });
  });

  r.add("PATCH", "/users/:id/permissions", Rule::owner(), [](RequestContext& ctx) {
    auto grants = validation::read_permissions(ctx.body());
    return ctx.write([&](storage::Tx& tx) {
      // staff_target applies to this route as well, so an owner's account is refused even when the
      // owner asks.
      auto u = domain::set_staff_permissions(tx, ctx.deps(), ctx.actor(), ctx.param("id"), grants);
      json map = json::object();
      for (const auto& [k, v] : u.custom_permissions) map[k] = v;
      return ok({{"permissions", map}});
    });
  });
}

}  // namespace mv::http
