/*
 * Registers GET routes through which users see their referral code, referrals and commission
 * earnings, and anyone sees the commission plans. Each handler does its queries inside ctx.read.
 * The personal routes take the user id from the signed-in actor and not from the request, so a
 * caller cannot ask for another user's records.
 */
#include "features/staff/user_repo.h"
#include "features/wallet/referrals.h"
#include "features/wallet/wallet_family.h"
#include "features/wallet/wallet_repo.h"
#include "features/wallet/wallet_views.h"
#include "http/router.h"
#include "http/views.h"
#include "storage/store.h"

namespace mv::http {

using nlohmann::json;

void add_referral_routes(Router& r) {
  r.add("GET", "/referrals/code", domain::Rule::signed_in(), [](RequestContext& ctx) {
    return ctx.read([&](storage::Tx& tx) {
      auto user = tx.get<storage::UserRepo>().find_by_id(ctx.actor().user_id);
      // A user who is not found gives an empty code, not an error.
      return ok({{"code", user ? user->referral_code : ""}});
    });
  });

  r.add("GET", "/referrals/list", domain::Rule::signed_in(), [](RequestContext& ctx) {
    return ctx.read([&](storage::Tx& tx) {
      return ok(list_json(domain::my_referrals(tx, ctx.actor()), referral_json));
    });
  });

  // Open to everyone: the invitation pages show the plans before sign-in.
  r.add("GET", "/commissions/public/configs", domain::Rule::open(), [](RequestContext& ctx) {
    return ctx.read([&](storage::Tx& tx) {
      // While no plan is stored, this shows the built-in starting plans.
      return json_reply(200, list_json(domain::commission_configs(tx), config_json));
    });
  });

  r.add("GET", "/commissions/summary", domain::Rule::signed_in(), [](RequestContext& ctx) {
    return ctx.read([&](storage::Tx& tx) {
      int64_t total = 0;
      for (const auto& e : tx.get<storage::ReferralRepo>().earnings_of(ctx.actor().user_id)) {
        // No status is filtered out here, so earnings still on hold count as well. The sum stays
        // in whole kobo until the end.
        total += e.amount_kobo;
      }
      return record_reply(200, {{"totalEarned", naira(total)}});
    });
  });

  r.add("GET", "/commissions/history", domain::Rule::signed_in(), [](RequestContext& ctx) {
    return ctx.read([&](storage::Tx& tx) {
      return ok(list_json(tx.get<storage::ReferralRepo>().earnings_of(ctx.actor().user_id),
                          earning_json));
    });
  });
}

}  // namespace mv::http
