#include "domain/errors.h"
#include "features/wallet/banks.h"
#include "features/wallet/wallet_family.h"
#include "http/router.h"

namespace mv::http {

using nlohmann::json;

void add_wallet_routes(Router& r) {
  // The body is the list itself: the bank selects read it directly.
  r.add("GET", "/wallet/banks", domain::Rule::signed_in(), [](RequestContext&) {
    json banks = json::array();
    for (const auto& b : domain::nigerian_banks()) {
      banks.push_back({{"code", b.code}, {"name", b.name}});
    }
    return json_reply(200, banks);
  });

  // The account must belong to the bank by its check digit before any
  // provider is asked, so a mistyped number costs no lookup.
  r.add("GET", "/wallet/resolve-account", domain::Rule::owner(), [](RequestContext& ctx) {
    auto bank = domain::check_account(ctx.query("bankCode").value_or(""),
                                      ctx.query("accountNumber").value_or(""));
    const auto& lookup = ctx.deps().account_name_lookup;
    if (!lookup)
      domain::fail(domain::ErrorKind::kUnavailable, "Account name lookup is not configured.");
    std::string name = lookup(bank.code, *ctx.query("accountNumber"));
    return json_reply(200, {{"account_name", name},
                            {"account_number", *ctx.query("accountNumber")},
                            {"bank_code", bank.code}});
  });
}

}  // namespace mv::http
