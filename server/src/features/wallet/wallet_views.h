// Referrals, commissions and the wallet as the interface reads them.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "features/wallet/referrals.h"
#include "features/wallet/wallet.h"
#include "features/wallet/wallet_repo.h"
#include "http/reply.h"

namespace mv::http {

nlohmann::json referral_json(const storage::ReferralRow& r);
nlohmann::json config_json(const storage::CommissionConfigRow& c);
nlohmann::json payment_json(const domain::RecordedPayment& p);
nlohmann::json earning_json(const storage::EarningRow& e);
// `with_user`: the owner's name and e-mail too (the super admins' list).
nlohmann::json withdrawal_json(const storage::WithdrawalRow& w, bool with_user = false);
// {} when there are none.
nlohmann::json bank_details_json(const std::optional<storage::BankDetailsRow>& b);

// A single record as the whole body, and under `data` as well, where the
// other routes' answers carry it.
HttpResponse record_reply(int status, const nlohmann::json& record);

template <class Row, class View>
nlohmann::json list_json(const std::vector<Row>& rows, View view) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& r : rows) out.push_back(view(r));
  return out;
}

}  // namespace mv::http
