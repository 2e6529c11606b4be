/*
 * Turns stored rows of referrals, commissions, payments, earnings and withdrawals into the JSON
 * that clients read. Amounts held in kobo go through naira and times through iso_time, and missing
 * optional values become null rather than being left out. payment_json nests the result of
 * earning_json, and record_reply wraps a finished record into an answer. The functions keep no
 * state.
 */
#include "features/wallet/wallet_views.h"

#include "http/views.h"

namespace mv::http {

using nlohmann::json;

json referral_json(const storage::ReferralRow& r) {
  return {{"_id", r.id},
          {"id", r.id},
          {"name", r.business_name},
          {"email", r.owner_email},
          {"role", r.role},
          {"createdAt", iso_time(r.created_at)},
          {"status", r.paying ? "Paying" : "Registered"}};
}

// The percentage is stored in hundredths, so 1250 is sent as 12.5.
json config_json(const storage::CommissionConfigRow& c) {
  return {{"_id", c.id},
          {"id", c.id},
          {"referralType", c.referral_type},
          {"isActive", c.is_active},
          {"percentage", static_cast<double>(c.percentage_hundredths) / 100.0},
          {"fixedAmount", naira(c.fixed_kobo)},
          {"description", c.description}};
}

// The ids are sent only inside the nested objects, so when a name is absent the whole party is
// null and its id is not shown.
json earning_json(const storage::EarningRow& e) {
  return {{"_id", e.id},
          {"id", e.id},
          {"businessId", e.business_name
                             ? json{{"_id", e.business_id}, {"businessName", *e.business_name}}
                             : json(nullptr)},
          {"referredUserId",
           e.referred_user_name ? json{{"_id", e.referred_user_id}, {"name", *e.referred_user_name}}
                                : json(nullptr)},
          {"planType", e.plan_type},
          {"iteration", e.iteration},
          {"amount", naira(e.amount_kobo)},
          {"status", e.status},
          {"createdAt", iso_time(e.created_at)}};
}

json payment_json(const domain::RecordedPayment& p) {
  const auto& r = p.payment;
  return {{"_id", r.id},
          {"id", r.id},
          {"businessId", r.business_id},
          {"businessName", r.business_name},
          {"amount", naira(r.amount_kobo)},
          {"reference", r.reference},
          {"status", r.status},
          {"createdAt", iso_time(r.created_at)},
          {"confirmedAt", r.confirmed_at ? json(iso_time(*r.confirmed_at)) : json(nullptr)},
          {"earning", p.earning ? earning_json(*p.earning) : json(nullptr)}};
}

// The bank code and settled_by are left out of the answer, even with `with_user`.
json withdrawal_json(const storage::WithdrawalRow& w, bool with_user) {
  json j = {{"_id", w.id},
            {"id", w.id},
            {"amount", naira(w.amount_kobo)},
            {"status", w.status},
            {"bankDetails",
             {{"bankName", w.bank_name},
              {"accountNumber", w.account_number},
              {"accountName", w.account_name}}},
            {"reason", w.reason},
            {"createdAt", iso_time(w.created_at)},
            {"settledAt", w.settled_at ? json(iso_time(*w.settled_at)) : json(nullptr)}};
  // The user is sent both as flat fields and as a nested object, so a change to one form must be
  // made to the other.
  if (with_user) {
    j["userId"] = w.user_id;
    j["userName"] = w.user_name;
    j["userEmail"] = w.user_email;
    j["user"] = {{"_id", w.user_id}, {"name", w.user_name}, {"email", w.user_email}};
  }
  return j;
}

// The record must be a JSON object, since a key is added to it. {"id": "a"} becomes {"id": "a",
// "data": {"id": "a"}}; a field of its own called `data` would be overwritten.
HttpResponse record_reply(int status, const json& record) {
  json body = record;
  body["data"] = record;
  return json_reply(status, body);
}

json bank_details_json(const std::optional<storage::BankDetailsRow>& b) {
  if (!b) return json::object();
  return {{"bankName", b->bank_name},
          {"bankCode", b->bank_code},
          {"accountNumber", b->account_number},
          {"accountName", b->account_name}};
}

}  // namespace mv::http
