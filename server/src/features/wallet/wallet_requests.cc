/*
 * Turns the JSON bodies of the wallet, commission and payment routes into typed values before any
 * transaction opens. Each reader takes the fields it knows from a Fields object and then calls
 * done(), which refuses what was not taken; a new field must therefore be read before done().
 */
#include "features/wallet/wallet_requests.h"

#include "validation/fields.h"

namespace mv::validation {

BankAccountIn read_bank_account(const nlohmann::json& body) {
  Fields f(body);
  BankAccountIn in;
  // Read only so that done() accepts it; the value is dropped, and the bank's name comes from its
  // code.
  f.opt_text("bankName", 200);
  in.bank_code = f.text("bankCode", 10);
  in.account_number = f.text("accountNumber", 20);
  f.done();
  return in;
}

std::optional<domain::Kobo> read_withdrawal_amount(const nlohmann::json& body) {
  Fields f(body);
  const auto* v = f.opt_any("amount");
  f.done();
  // A number sent as text, such as "1000", gives none just as a missing amount does. The refusal
  // is left to request_withdrawal, which answers with the minimum.
  if (!v || !v->is_number()) return std::nullopt;
  return domain::kobo_from_naira(v->get<double>());
}

domain::ConfigFields read_config(const nlohmann::json& body, bool creating) {
  Fields f(body);
  domain::ConfigFields in;
  in.referral_type =
      creating ? std::optional(f.text("referralType", 60)) : f.opt_text("referralType", 60);
  if (const auto* p = f.opt_any("percentage")) {
    // Hundredths of a percent are counted as kobo are: 12.5 is 1250.
    auto hundredths = p->is_number() ? domain::kobo_from_naira(p->get<double>()) : std::nullopt;
    // The limit is in hundredths: 100 becomes 10000 and passes, while 100.01 becomes 10001 and is
    // refused.
    if (!hundredths || hundredths->value < 0 || hundredths->value > 10000) {
      f.problem("percentage must be a number from 0 to 100 with at most 2 decimals");
    } else {
      in.percentage_hundredths = hundredths->value;
    }
  }
  in.fixed_amount = f.opt_money("fixedAmount");
  if (in.fixed_amount && in.fixed_amount->value < 0) f.problem("fixedAmount must not be negative");
  in.is_active = f.opt_bool("isActive");
  in.description = f.opt_text("description", 500);
  f.done();
  // Defaults are for a new configuration only. Filling them in on an update would turn a missing
  // percentage into 0.
  if (creating) {
    if (!in.percentage_hundredths) in.percentage_hundredths = 0;
    if (!in.fixed_amount) in.fixed_amount = domain::Kobo{0};
    if (!in.is_active) in.is_active = true;
  }
  return in;
}

PaymentIn read_payment(const nlohmann::json& body) {
  Fields f(body);
  PaymentIn in;
  in.business_id = f.text("businessId", 64);
  auto amount = f.opt_money("amount");
  // Checked apart from the value, so that a missing amount gets its own message.
  if (!f.has("amount")) f.problem("amount is required");
  if (amount && amount->value <= 0) f.problem("amount must be more than 0");
  in.reference = f.opt_text("reference", 200).value_or("");
  f.done();
  in.amount = amount.value_or(domain::Kobo{0});
  return in;
}

std::string read_reject_reason(const nlohmann::json& body) {
  Fields f(body);
  std::string reason = f.opt_text("reason", 500).value_or("");
  f.done();
  return reason;
}

void read_no_fields(const nlohmann::json& body) { Fields(body).done(); }

}  // namespace mv::validation
