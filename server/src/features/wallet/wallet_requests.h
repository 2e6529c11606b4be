// The bodies of the referral, commission and wallet routes.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "domain/money.h"
#include "features/wallet/referrals.h"

namespace mv::validation {

struct BankAccountIn {
  std::string bank_code;
  std::string account_number;
};
// bankName may be sent; the service names the bank by its code.
BankAccountIn read_bank_account(const nlohmann::json& body);

// None when `amount` is missing, not a number, or not whole kobo: the
// withdrawal then answers with its minimum.
std::optional<domain::Kobo> read_withdrawal_amount(const nlohmann::json& body);

// On create referralType is required; percentage and fixedAmount default to
// 0 and isActive to true. percentage is 0 to 100 with at most 2 decimals.
domain::ConfigFields read_config(const nlohmann::json& body, bool creating);

struct PaymentIn {
  std::string business_id;
  domain::Kobo amount;
  std::string reference;
};
PaymentIn read_payment(const nlohmann::json& body);

std::string read_reject_reason(const nlohmann::json& body);
// Refuses any field: the route takes none.
void read_no_fields(const nlohmann::json& body);

}  // namespace mv::validation
