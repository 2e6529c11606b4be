// The super admins' routes: commission plans, platform payments and the
// settling of withdrawals.
#include "domain/crypto.h"
#include "features/wallet/referrals.h"
#include "features/wallet/wallet.h"
#include "features/wallet/wallet_family.h"
#include "features/wallet/wallet_repo.h"
#include "features/wallet/wallet_requests.h"
#include "features/wallet/wallet_views.h"
#include "http/router.h"
#include "storage/store.h"

namespace mv::http {

using nlohmann::json;

namespace {

// Every route in this file uses this one rule, so a route added here should pass it too.
const domain::Rule kAdmins = domain::Rule::super_admin();

// Completing and rejecting differ only in the flag. The reason is read before the transaction
// opens, so a malformed body is refused without touching the wallet, for a completion as well.
HttpResponse settle(RequestContext& ctx, bool complete) {
  // A completion may say why as well; only a rejection keeps it.
  std::string reason = validation::read_reject_reason(ctx.body());
  return ctx.write([&](storage::Tx& tx) {
    auto w = domain::settle_withdrawal(tx, ctx.deps(), ctx.actor(), ctx.param("id"), complete,
                                       complete ? std::string() : reason);
    return record_reply(200, withdrawal_json(w, true));
  });
}

}  // namespace

void add_wallet_admin_routes(Router& r) {
  r.add("POST", "/admin/commission-configs", kAdmins, [](RequestContext& ctx) {
    auto in = validation::read_config(ctx.body(), /*creating=*/true);
    // The id is made outside the write block, which may be rolled back and run again on
    // PostgreSQL; each run then uses the same id.
    const std::string id = domain::new_id();
    return ctx.write([&](storage::Tx& tx) {
      return record_reply(201, config_json(domain::create_config(tx, ctx.deps(), id, in)));
    });
  });

  r.add("PATCH", "/admin/commission-configs/:id", kAdmins, [](RequestContext& ctx) {
    // With creating false, a field missing from the body stays none and is not given a default, so
    // a missing percentage can be told from a percentage of 0.
    auto in = validation::read_config(ctx.body(), /*creating=*/false);
    return ctx.write([&](storage::Tx& tx) {
      return record_reply(200,
                          config_json(domain::update_config(tx, ctx.deps(), ctx.param("id"), in)));
    });
  });

  // Recording and confirming are separate steps: a payment counts towards its referrer's paying
  // referrals only once it is confirmed.
  r.add("POST", "/admin/platform-payments", kAdmins, [](RequestContext& ctx) {
    auto in = validation::read_payment(ctx.body());
    const std::string id = domain::new_id();
    return ctx.write([&](storage::Tx& tx) {
      return record_reply(
          201, payment_json(domain::record_payment(tx, ctx.deps(), ctx.actor(), id, in.business_id,
                                                   in.amount, in.reference)));
    });
  });

  r.add("POST", "/admin/platform-payments/:id/confirm", kAdmins, [](RequestContext& ctx) {
    // The payment is named by the path alone, so a body with fields in it, such as a corrected
    // amount, is refused and not silently ignored.
    validation::read_no_fields(ctx.body());
    return ctx.write([&](storage::Tx& tx) {
      return record_reply(200,
                          payment_json(domain::confirm_payment(tx, ctx.deps(), ctx.param("id"))));
    });
  });

  r.add("GET", "/admin/platform-payments", kAdmins, [](RequestContext& ctx) {
    return ctx.read([&](storage::Tx& tx) {
      // Without businessId the filter is none and the payments of every business are listed,
      // newest first.
      auto rows = tx.get<storage::ReferralRepo>().payments(ctx.query("businessId"));
      json out = json::array();
      // The list supplies only the ids and their order; each payment is then loaded again by
      // get_payment, the form payment_json takes. The cost therefore grows with the number of
      // payments, all within one read transaction.
      for (const auto& p : rows) out.push_back(payment_json(domain::get_payment(tx, p.id)));
      return ok(out);
    });
  });

  r.add("GET", "/admin/withdrawals", kAdmins, [](RequestContext& ctx) {
    return ctx.read([&](storage::Tx& tx) {
      // The status filter is optional, and none is passed on when the query leaves it out.
      auto rows = tx.get<storage::WalletRepo>().withdrawals(ctx.query("status"));
      return ok(list_json(rows, [](const auto& w) { return withdrawal_json(w, true); }));
    });
  });

  // Both routes end in the same PENDING check, so whichever call comes first decides: a rejection
  // sent after a completion gets a conflict and returns no money.
  r.add("POST", "/admin/withdrawals/:id/complete", kAdmins,
        [](RequestContext& ctx) { return settle(ctx, true); });
  r.add("POST", "/admin/withdrawals/:id/reject", kAdmins,
        [](RequestContext& ctx) { return settle(ctx, false); });
}

}  // namespace mv::http
