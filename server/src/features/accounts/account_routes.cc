/*
 * Connects the account URLs to the domain functions. A handler with a body first reads it through
 * validation, then calls the domain with the store and dependencies, and last shapes the answer as
 * JSON. Sign-in and refresh share grant_json, so a client gets the same structure from both.
 * Logout and password change act on the signed-in actor and do their writes inside ctx.write.
 */
#include "features/accounts/account_family.h"
#include "features/accounts/account_requests.h"
#include "features/accounts/account_views.h"
#include "features/accounts/accounts.h"
#include "features/branches/branch_views.h"
#include "features/business/business_views.h"
#include "features/staff/staff_views.h"
#include "features/wallet/wallet.h"
#include "features/wallet/wallet_views.h"
#include "http/router.h"
#include "storage/store.h"

namespace mv::http {
namespace {

using domain::Rule;
using nlohmann::json;

// `store`: where the user's bank details are read from.
json grant_json(storage::Store& store, const domain::SessionGrant& g) {
  json user = session_user_json(g.user, g.business, g.branches);
  std::optional<storage::BankDetailsRow> bank;
  // A separate read transaction, opened after the one that created the grant has finished.
  store.read([&](storage::Tx& tx) { bank = domain::bank_details_of(tx, g.user.id); });
  user["bankDetails"] = bank ? bank_details_json(bank) : json(nullptr);
  return {{"accessToken", g.access_token},
          {"refreshToken", g.refresh_token},
          {"businessId", g.business.id},
          {"user", user},
          {"business", business_json(g.business, g.branches)}};
}

}  // namespace

void add_account_routes(Router& r) {
  // Supplies the function that turns an access token into the Actor against which route rules are
  // checked.
  r.set_authenticator(domain::authenticate);

  r.add("POST", "/business/register", Rule::open(), [](RequestContext& ctx) {
    auto in = validation::read_register(ctx.body());
    // Takes from the address's allowance before register_business, which starts by hashing a
    // password, so a refused caller costs no hashing.
    domain::admit_registration(ctx.deps(), ctx.request().remote_addr);
    auto reg = domain::register_business(ctx.store(), ctx.deps(), in, ctx.request().remote_addr);
    // The answer is built from the business, branch and owner; reg.password is not put in it, and
    // the message says only where it was mailed.
    json data = {{"business", business_json(reg.business, {reg.branch})},
                 {"branch", branch_json(reg.branch)},
                 {"user", staff_json(reg.owner)}};
    return created(data, "Business registered. A temporary password has been sent to " +
                             reg.owner.email + ".");
  });

  r.add("POST", "/auth/login", Rule::open(), [](RequestContext& ctx) {
    auto c = validation::read_login(ctx.body());
    auto grant =
        domain::sign_in(ctx.store(), ctx.deps(), c.email, c.password, ctx.request().remote_addr);
    return ok(grant_json(ctx.store(), grant));
  });

  // Needs no signed-in actor, since the access token may already have expired; the refresh token
  // itself is the proof.
  r.add("POST", "/auth/refresh", Rule::open(), [](RequestContext& ctx) {
    auto in = validation::read_refresh(ctx.body());
    auto grant = domain::refresh_session(ctx.store(), ctx.deps(), in.user_id, in.refresh_token);
    return ok(grant_json(ctx.store(), grant));
  });

  r.add("POST", "/auth/forgot-password", Rule::open(), [](RequestContext& ctx) {
    auto email = validation::read_forgot_password(ctx.body());
    domain::request_password_reset(ctx.store(), ctx.deps(), email, ctx.request().remote_addr);
    // The same words are sent whether or not an active account matched, as request_password_reset
    // returns quietly when none did.
    return ok_message("If an account exists for this email, a reset code has been sent to it.");
  });

  r.add("POST", "/auth/verify-otp", Rule::open(), [](RequestContext& ctx) {
    auto in = validation::read_verify_code(ctx.body());
    // A right code is not used up here, so the client can send it again to /auth/reset-password.
    domain::verify_reset_code(ctx.store(), ctx.deps(), in.email, in.code);
    return ok_message("Code verified.");
  });

  r.add("POST", "/auth/reset-password", Rule::open(), [](RequestContext& ctx) {
    auto in = validation::read_reset_password(ctx.body());
    domain::reset_password(ctx.store(), ctx.deps(), in.email, in.code, in.password,
                           ctx.request().remote_addr);
    return ok_message("Your password has been reset. You can now sign in.");
  });

  // Ends the sign-in this token belongs to, on every device that shares it:
  // its access and refresh tokens stop working at once.
  r.add("POST", "/auth/logout", Rule::password_change(), [](RequestContext& ctx) {
    // Revoking the family and building the answer happen in one write transaction.
    return ctx.write([&](storage::Tx& tx) {
      domain::sign_out(tx, ctx.actor());
      return ok_message("Signed out.");
    });
  });

  // This rule also admits a session that still has a temporary password; otherwise such an account
  // could never replace it.
  r.add("POST", "/users/change-password", Rule::password_change(), [](RequestContext& ctx) {
    auto in = validation::read_change_password(ctx.body());
    // Checked and hashed before ctx.write opens, so that the costly hashing does not hold the
    // write transaction and is not repeated if that transaction runs again.
    std::string hash =
        domain::hash_own_password(ctx.store(), ctx.actor(), in.new_password, in.current_password);
    return ctx.write([&](storage::Tx& tx) {
      domain::store_own_password(tx, ctx.deps(), ctx.actor(), hash);
      return ok_message("Password updated.");
    });
  });
}

}  // namespace mv::http
