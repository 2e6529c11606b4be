/*
 * Serves the signed-in user's own wallet: the bank list, account-name lookup, balance, bank
 * details and withdrawals. Handlers check the body or query first, open a read or write
 * transaction only if they need stored data, and leave the rules to the domain functions. The user
 * is taken from ctx.actor() and never from the request, so these routes cannot reach another
 * user's wallet. Amounts are kobo inside and become naira in the reply.
 */
#include "domain/crypto.h"
#include "domain/errors.h"
#include "features/wallet/banks.h"
#include "features/wallet/wallet.h"
#include "features/wallet/wallet_family.h"
#include "features/wallet/wallet_requests.h"
#include "features/wallet/wallet_views.h"
#include "http/router.h"
#include "http/views.h"
#include "storage/store.h"

namespace mv::http {

using nlohmann::json;

void add_wallet_routes(Router& r) {
  // The body is the list itself: the bank selects read it directly.
  r.add("GET", "/wallet/banks", domain::Rule::signed_in(), [](RequestContext&) {
    json banks = json::array();
    for (const auto& b : domain::nigerian_banks()) {
      // The JSON library reads a braced list of pairs that each start with a string as an object,
      // so each bank becomes one with a code and a name.
      banks.push_back({{"code", b.code}, {"name", b.name}});
    }
    return json_reply(200, banks);
  });

  // The account must belong to the bank by its check digit before any
  // provider is asked, so a mistyped number costs no lookup.
  r.add("GET", "/wallet/resolve-account", domain::Rule::signed_in(), [](RequestContext& ctx) {
    // A missing parameter goes on as empty text, which leaves it to check_account to judge.
    auto bank = domain::check_account(ctx.query("bankCode").value_or(""),
                                      ctx.query("accountNumber").value_or(""));
    const auto& lookup = ctx.deps().account_name_lookup;
    // The lookup is optional in a deployment. Without it this route and the saving of bank details
    // answer as unavailable, while the bank list still works.
    if (!lookup)
      domain::fail(domain::ErrorKind::kUnavailable, "Account name lookup is not configured.");
    std::string name = lookup(bank.code, *ctx.query("accountNumber"));
    return json_reply(200, {{"account_name", name},
                            {"account_number", *ctx.query("accountNumber")},
                            {"bank_code", bank.code}});
  });

  r.add("GET", "/wallet/balance", domain::Rule::signed_in(), [](RequestContext& ctx) {
    return ctx.read([&](storage::Tx& tx) {
      // Balances and referral count come from one transaction, so isEligible and
      // payingReferralCount in a reply agree: a count of 0 gives false, 1 or more gives true.
      auto s = domain::wallet_summary(tx, ctx.actor());
      return record_reply(200, {{"availableBalance", naira(s.balances.available_kobo)},
                                {"onHoldBalance", naira(s.balances.on_hold_kobo)},
                                {"isEligible", s.eligible()},
                                {"payingReferralCount", s.paying_referrals}});
    });
  });

  r.add("GET", "/wallet/bank-details", domain::Rule::signed_in(), [](RequestContext& ctx) {
    return ctx.read([&](storage::Tx& tx) {
      auto details = domain::bank_details_of(tx, ctx.actor().user_id);
      // None yet: the empty object alone.
      return details ? record_reply(200, bank_details_json(details))
                     : json_reply(200, json::object());
    });
  });

  // The account name comes from the lookup, never from the body; the lookup
  // is asked before the write.
  r.add("PUT", "/wallet/bank-details", domain::Rule::signed_in(), [](RequestContext& ctx) {
    auto in = validation::read_bank_account(ctx.body());
    // The provider may be slow, so it is asked while no transaction is open. A write that is run
    // again reuses this row and does not ask a second time.
    auto row = domain::check_bank_details(ctx.deps(), in.bank_code, in.account_number);
    return ctx.write([&](storage::Tx& tx) {
      domain::save_bank_details(tx, ctx.deps(), ctx.actor(), row);
      // The reply is built from the row as stored, read back in the same transaction.
      return record_reply(200, bank_details_json(domain::bank_details_of(tx, ctx.actor().user_id)));
    });
  });

  r.add("POST", "/wallet/withdraw", domain::Rule::signed_in(), [](RequestContext& ctx) {
    auto amount = validation::read_withdrawal_amount(ctx.body());
    // Made once, outside the write block, so that a rerun of the block keeps the same withdrawal
    // id in both the withdrawal and its ledger entry.
    const std::string id = domain::new_id();
    return ctx.write([&](storage::Tx& tx) {
      return record_reply(201, withdrawal_json(domain::request_withdrawal(
                                   tx, ctx.deps(), ctx.actor(), id, amount)));
    });
  });

  r.add("GET", "/wallet/withdrawals", domain::Rule::signed_in(), [](RequestContext& ctx) {
    return ctx.read([&](storage::Tx& tx) {
      return ok(list_json(domain::my_withdrawals(tx, ctx.actor()),
                          [](const auto& w) { return withdrawal_json(w); }));
    });
  });
}

}  // namespace mv::http
