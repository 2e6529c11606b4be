// Referrals, the platform's commission configurations, its payments from
// businesses, and the earnings those payments give the users who referred the
// businesses.
//
// A referral is recorded when a business registers with a referral code (or
// an invitation link holding `ref=<code>`). A code no live user holds, or one
// held by a user with the new owner's own e-mail, is ignored: the
// registration goes on without a referral. A business is referred once.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/deps.h"
#include "domain/money.h"
#include "domain/rights.h"
#include "features/wallet/wallet_repo.h"
#include "storage/store.h"

namespace mv::domain {

inline constexpr const char* kPercentagePlan = "AGG_INVITE_BO";

// The code in `text`: the value of its `ref=` parameter when it has one,
// else the whole text, trimmed.
std::string referral_code_in(const std::string& text);

// Records that `business_id` (owned by `owner_id`, e-mail `owner_email`) was
// referred through `code_or_link`, when the code counts (see above).
void record_referral(storage::Tx& tx, const std::string& code_or_link,
                     const std::string& business_id, const std::string& owner_id,
                     const std::string& owner_email, int64_t now);

std::vector<storage::ReferralRow> my_referrals(storage::Tx& tx, const Actor& actor);

// The plans a new database starts with: AGG_INVITE_BO at 25% and
// AGGREGATOR_INVITE_BONUS of ₦2,000, both active. They are written to the
// table by the first write that touches plans (so a copy of one database into
// another never meets them twice); until then reads answer them from here.
std::vector<storage::CommissionConfigRow> commission_configs(storage::Tx& tx);
void keep_starting_plans(storage::Tx& tx);

// On an edit, absent members keep their stored value.
struct ConfigFields {
  std::optional<std::string> referral_type;
  std::optional<int64_t> percentage_hundredths;
  std::optional<Kobo> fixed_amount;
  std::optional<bool> is_active;
  std::optional<std::string> description;
};

storage::CommissionConfigRow create_config(storage::Tx& tx, Deps& deps, const std::string& id,
                                           const ConfigFields& in);
storage::CommissionConfigRow update_config(storage::Tx& tx, Deps& deps, const std::string& id,
                                           const ConfigFields& in);

struct RecordedPayment {
  storage::PlatformPaymentRow payment;
  std::optional<storage::EarningRow> earning;
};

// A payment of `business_id` to the platform, PENDING until confirmed. When
// the business was referred and a percentage plan is active, its referrer
// earns that share of the amount (rounded down to the kobo), on hold.
RecordedPayment record_payment(storage::Tx& tx, Deps& deps, const Actor& actor,
                               const std::string& id, const std::string& business_id, Kobo amount,
                               const std::string& reference);
// Confirms a PENDING payment and makes its earnings available. 409 when it is
// confirmed already.
RecordedPayment confirm_payment(storage::Tx& tx, Deps& deps, const std::string& id);
RecordedPayment get_payment(storage::Tx& tx, const std::string& id);

}  // namespace mv::domain
