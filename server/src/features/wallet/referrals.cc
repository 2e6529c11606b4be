/*
 * Follows a referral from the code typed at registration to money in the referrer's wallet.
 * record_referral ties a business to the holder of the code. record_payment later looks that tie
 * up and, under an active percentage plan, creates an earning with an on-hold ledger entry, and
 * confirm_payment moves the amount to available. The steps share the caller's transaction and the
 * plans table, which is filled with the starting plans before plans are written or a payment looks
 * for one.
 */
#include "features/wallet/referrals.h"

#include <algorithm>
#include <cctype>

#include "domain/crypto.h"
#include "domain/errors.h"
#include "features/business/business_repo.h"
#include "features/wallet/super_admin.h"
#include "features/wallet/wallet.h"

namespace mv::domain {
namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string trimmed(const std::string& s) {
  auto not_space = [](unsigned char c) { return std::isspace(c) == 0; };
  auto begin = std::find_if(s.begin(), s.end(), not_space);
  auto end = std::find_if(s.rbegin(), s.rend(), not_space).base();
  // For a string of nothing but spaces, begin lands at the end and end at the start, so the
  // comparison avoids building a string from a reversed range.
  return begin < end ? std::string(begin, end) : std::string();
}

// Serves both create and edit: a member that is absent leaves the row as it was, which is the
// row's defaults on create and the stored value on edit.
void apply(storage::CommissionConfigRow& row, const ConfigFields& in) {
  if (in.referral_type) row.referral_type = *in.referral_type;
  if (in.percentage_hundredths) row.percentage_hundredths = *in.percentage_hundredths;
  if (in.fixed_amount) row.fixed_kobo = in.fixed_amount->value;
  if (in.is_active) row.is_active = *in.is_active;
  if (in.description) row.description = *in.description;
}

storage::CommissionConfigRow get_config(storage::Tx& tx, const std::string& id) {
  auto row = tx.get<storage::ReferralRepo>().find_config(id);
  if (!row) fail(ErrorKind::kNotFound, "Commission configuration not found.");
  return *row;
}

const std::vector<storage::CommissionConfigRow>& starting_plans() {
  // Percentages are in hundredths of a percent and fixed amounts in kobo, so 2500 is 25% and
  // 200000 is ₦2,000. The ids are fixed, so an id read before the plans are stored still finds its
  // plan afterwards.
  static const std::vector<storage::CommissionConfigRow> plans = {
      {"c0aa00000000000000000001", kPercentagePlan, true, 2500, 0,
       "A share of each platform payment of a business the user invited.", 0, 0},
      {"c0aa00000000000000000002", "AGGREGATOR_INVITE_BONUS", true, 0, 200000,
       "A fixed bonus for inviting an aggregator.", 1, 1},
  };
  return plans;
}

}  // namespace

std::vector<storage::CommissionConfigRow> commission_configs(storage::Tx& tx) {
  auto stored = tx.get<storage::ReferralRepo>().configs();
  return stored.empty() ? starting_plans() : stored;
}

void keep_starting_plans(storage::Tx& tx) {
  auto& repo = tx.get<storage::ReferralRepo>();
  // One stored plan of any kind is enough to stop this, so it has to run before another plan is
  // inserted.
  if (!repo.configs().empty()) return;
  for (const auto& plan : starting_plans()) repo.insert_config(plan);
}

std::string referral_code_in(const std::string& text) {
  std::string t = trimmed(text);
  auto at = t.find("ref=");
  // Only as a parameter of its own (after ?, & or #, or at the start).
  while (at != std::string::npos && at != 0 && t[at - 1] != '?' && t[at - 1] != '&' &&
         t[at - 1] != '#') {
    at = t.find("ref=", at + 1);
  }
  // With no such parameter the whole text is the code, so a link without one comes back entire.
  if (at == std::string::npos) return t;
  std::string code = t.substr(at + 4);
  return code.substr(0, code.find_first_of("&#"));
}

void record_referral(storage::Tx& tx, const std::string& code_or_link,
                     const std::string& business_id, const std::string& owner_id,
                     const std::string& owner_email, int64_t now) {
  std::string code = referral_code_in(code_or_link);
  if (code.empty()) return;
  auto& repo = tx.get<storage::ReferralRepo>();
  auto holder = repo.code_holder(code);
  // E-mails are compared without regard to case, so a different spelling of the owner's own
  // address does not earn a referral.
  if (!holder || lower(holder->email) == lower(owner_email)) return;
  // The first referral of a business stands; later ones are dropped without an error.
  if (repo.referral_of_business(business_id)) return;
  storage::ReferralRow r;
  r.id = new_id();
  r.referrer_id = holder->user_id;
  r.business_id = business_id;
  r.owner_id = owner_id;
  r.role = std::string(kBusinessOwner);
  r.created_at = now;
  repo.insert_referral(r);
}

std::vector<storage::ReferralRow> my_referrals(storage::Tx& tx, const Actor& actor) {
  return tx.get<storage::ReferralRepo>().referrals_of(actor.user_id);
}

storage::CommissionConfigRow create_config(storage::Tx& tx, Deps& deps, const std::string& id,
                                           const ConfigFields& in) {
  // Has to come before the insert. Once the new plan is in the table, commission_configs no longer
  // falls back to the starting plans, and they would vanish from the list.
  keep_starting_plans(tx);
  storage::CommissionConfigRow row;
  row.id = id;
  apply(row, in);
  row.created_at = row.updated_at = deps.clock.now_ms();
  tx.get<storage::ReferralRepo>().insert_config(row);
  return get_config(tx, id);
}

storage::CommissionConfigRow update_config(storage::Tx& tx, Deps& deps, const std::string& id,
                                           const ConfigFields& in) {
  // The id may be that of a starting plan that so far exists only in code; storing the plans first
  // lets get_config find it.
  keep_starting_plans(tx);
  storage::CommissionConfigRow row = get_config(tx, id);
  apply(row, in);
  row.updated_at = deps.clock.now_ms();
  tx.get<storage::ReferralRepo>().update_config(row);
  return get_config(tx, id);
}

RecordedPayment get_payment(storage::Tx& tx, const std::string& id) {
  auto& repo = tx.get<storage::ReferralRepo>();
  auto payment = repo.find_payment(id);
  if (!payment) fail(ErrorKind::kNotFound, "Payment not found.");
  RecordedPayment out{*payment, std::nullopt};
  auto earnings = repo.earnings_of_payment(id);
  // Only the first earning is reported; a payment without one leaves the member empty.
  if (!earnings.empty()) out.earning = earnings.front();
  return out;
}

RecordedPayment record_payment(storage::Tx& tx, Deps& deps, const Actor& actor,
                               const std::string& id, const std::string& business_id, Kobo amount,
                               const std::string& reference) {
  if (amount.value <= 0) fail(ErrorKind::kInvalid, "amount must be more than 0");
  // The platform cannot be recorded as paying itself, and gets the same answer as an unknown
  // business.
  if (business_id == kPlatformBusinessId || !tx.get<storage::BusinessRepo>().find(business_id)) {
    fail(ErrorKind::kNotFound, "Business not found.");
  }
  auto& repo = tx.get<storage::ReferralRepo>();
  const int64_t now = deps.clock.now_ms();
  storage::PlatformPaymentRow p;
  p.id = id;
  p.business_id = business_id;
  p.amount_kobo = amount.value;
  p.reference = reference;
  p.status = "PENDING";
  p.recorded_by = actor.user_id;
  p.created_at = now;
  repo.insert_payment(p);

  // Without this, a database with no stored plans would have no active plan to find, and the first
  // referred payment would earn nothing.
  keep_starting_plans(tx);
  auto referral = repo.referral_of_business(business_id);
  auto plan = referral ? repo.active_config(kPercentagePlan) : std::nullopt;
  if (referral && plan) {
    storage::EarningRow e;
    e.id = new_id();
    e.user_id = referral->referrer_id;
    e.business_id = business_id;
    e.referred_user_id = referral->owner_id;
    e.payment_id = id;
    e.plan_type = kPercentagePlan;
    // The payment row is already inserted at this point, so the count is taken with it in the
    // table.
    e.iteration = repo.count_payments(business_id);
    // Whole kobo, rounded down: 25% of 1,000,010 kobo is 250,002.
    e.amount_kobo = amount.value * plan->percentage_hundredths / 10000;
    e.status = "ON_HOLD";
    e.created_at = now;
    repo.insert_earning(e);
    // The wallet lock is taken before the ledger entry is added, here and in confirm_payment; keep
    // that order.
    tx.get<storage::WalletRepo>().lock(e.user_id, now);
    add_ledger_entry(
        tx, deps,
        {"", e.user_id, storage::kOnHold, e.amount_kobo, "earning", e.id, std::nullopt, id, now});
  }
  return get_payment(tx, id);
}

RecordedPayment confirm_payment(storage::Tx& tx, Deps& deps, const std::string& id) {
  get_payment(tx, id);  // 404 first
  auto& repo = tx.get<storage::ReferralRepo>();
  const int64_t now = deps.clock.now_ms();
  // The result of the update decides, not the status read just before, so a payment is released
  // only by the call that really confirmed it.
  if (!repo.confirm_payment(id, now)) {
    fail(ErrorKind::kConflict, "This payment is already confirmed.");
  }
  for (const auto& e : repo.earnings_of_payment(id)) {
    // Only earnings still on hold are released, so one in another state gets no second pair of
    // entries.
    if (e.status != "ON_HOLD") continue;
    repo.set_earning_status(e.id, "AVAILABLE");
    tx.get<storage::WalletRepo>().lock(e.user_id, now);
    // The release is two entries that cancel out. An earning of 250,002 kobo entered on hold as
    // +250,002; now -250,002 clears that and +250,002 goes to available.
    add_ledger_entry(tx, deps,
                     {"", e.user_id, storage::kOnHold, -e.amount_kobo, "earning_released", e.id,
                      std::nullopt, id, now});
    add_ledger_entry(tx, deps,
                     {"", e.user_id, storage::kAvailable, e.amount_kobo, "earning_released", e.id,
                      std::nullopt, id, now});
  }
  // Read again so that the answer shows the new statuses.
  return get_payment(tx, id);
}

}  // namespace mv::domain
