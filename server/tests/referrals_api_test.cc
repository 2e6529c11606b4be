// Referral codes at registration, the super-admin command, commission plans
// and the earnings a referred business's platform payments give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "wallet_fixture.h"

namespace mv::test {
namespace {

// The empty subclass gives these tests a suite name of their own on top of the wallet fixture.
class ReferralsApi : public WalletTest {};

// Registers businesses with good, bad and missing referrals, then judges what was recorded from
// the referrer's list and from the table itself.
TEST_F(ReferralsApi, ReferralsAreTakenFromACodeOrALinkAndOtherwiseIgnored) {
  Registered ada = register_business("ada");
  const std::string code = code_of(ada.owner);
  // Stops here if there is no code, as the cases below would then send nothing worth testing.
  ASSERT_FALSE(code.empty());
  Registered gone = register_business("gone");
  const std::string gone_code = code_of(gone.owner);
  // A removed account's code counts for nothing, even for its own e-mail.
  sql("UPDATE users SET deleted_at = 1 WHERE email = $1", {gone.email});

  // The referral is held as json so that one case can send a null instead of a string.
  struct Case {
    std::string tag;
    json referral;
    bool recorded;
  };
  // In the link the code stands between two other parameters, so only the value of ref may be
  // taken, without the "&utm=x" after it.
  const std::vector<Case> cases = {
      {"bycode", code, true},
      {"bylink", "https://mercavolt.ng/register?plan=pos&ref=" + code + "&utm=x", true},
      {"unknown", "NOSUCHCODE", false},
      {"empty", "", false},
      {"none", nullptr, false},
  };
  // A referral that leads nowhere must not block the sign-up, so 201 is expected for every case.
  for (const Case& c : cases) {
    clock_.advance_ms(1000);  // newest first is then a clear order
    Reply r = register_with(c.tag, c.referral);
    EXPECT_EQ(r.status, 201) << c.tag << " " << r.raw;
  }
  // The removed owner signs up again with their own old code.
  Reply own = api_->post("/api/v1/business/register", {{"businessName", "Shop again"},
                                                       {"businessEmail", "again@example.ng"},
                                                       {"businessPhone", "0803 000 0000"},
                                                       {"ownerName", "Owner again"},
                                                       {"ownerEmail", gone.email},
                                                       {"referralCode", gone_code}});
  // The old address is free again because its account is marked as deleted, so the sign-up
  // succeeds. The code belongs to that deleted account and must add no referral, which the row
  // count below confirms.
  EXPECT_EQ(own.status, 201) << own.raw;

  Reply list = api_->get("/api/v1/referrals/list", ada.owner.access);
  ASSERT_EQ(list.status, 200) << list.raw;
  std::vector<std::string> names;
  names.reserve(list.body["data"].size());
  for (const auto& r : list.body["data"]) {
    names.push_back(r.value("name", ""));
    EXPECT_EQ(r.value("role", ""), "BUSINESS_OWNER");
    EXPECT_EQ(r.value("status", ""), "Registered");
    // The two defaults differ, so a row lacking both fields cannot pass as equal.
    EXPECT_EQ(r.value("_id", ""), r.value("id", "x"));
    EXPECT_FALSE(r.value("createdAt", "").empty());
  }
  // Newest first: the link case registered a second after the code case. That puts the code case
  // at index 1, where its email is read next.
  EXPECT_EQ(names, (std::vector<std::string>{"Shop bylink", "Shop bycode"}));
  EXPECT_EQ(list.body["data"][1].value("email", ""), "owner-bycode@example.ng");
  // Counts the whole table, so a row written for the removed account's code would show here even
  // though ada's list could not contain it.
  EXPECT_EQ(sql("SELECT COUNT(*) FROM referrals")[0][0], "2");

  // Nobody else sees them.
  Registered bob = register_business("bob");
  Reply bobs = api_->get("/api/v1/referrals/list", bob.owner.access);
  ASSERT_EQ(bobs.status, 200);
  EXPECT_TRUE(bobs.body["data"].empty()) << bobs.raw;
  EXPECT_EQ(api_->get("/api/v1/referrals/list").status, 401);
}

// Follows one referral from "Registered" to "Paying" and checks that only the confirmation of a
// payment makes the change.
TEST_F(ReferralsApi, ABusinessIsReferredOnceAndTurnsPayingWhenAPaymentIsConfirmed) {
  Registered ada = register_business("ada");
  Registered bob = register_business("bob");
  // Registering with ada's code already records the one referral this business can have.
  Registered shop = referred("shop", code_of(ada.owner));
  Session admin = super_admin("root@mercavolt.ng");

  // Written behind the service's back, a second referral of the business is
  // refused by the schema itself.
  EXPECT_ANY_THROW(
      sql("INSERT INTO referrals(id, referrer_id, business_id, owner_id, role, created_at) "
          "VALUES ($1, $2, $3, $4, 'BUSINESS_OWNER', 1)",
          {"aaaaaaaaaaaaaaaaaaaaaaaa", id_of(bob.owner), shop.business_id, id_of(shop.owner)}));

  // Recording the payment leaves it pending. The checks below show that it does not yet make the
  // referral a paying one.
  Reply pending = api_->post("/api/v1/admin/platform-payments",
                             {{"businessId", shop.business_id}, {"amount", 4000}}, admin.access);
  ASSERT_EQ(pending.status, 201) << pending.raw;
  // Asks the service again on each call. Index 0 is enough, as shop is the only business ada
  // referred.
  auto status = [&] {
    return api_->get("/api/v1/referrals/list", ada.owner.access)
        .body["data"][0]
        .value("status", "");
  };
  EXPECT_EQ(status(), "Registered");
  // The default of -1 makes a missing field fail instead of passing for zero.
  EXPECT_EQ(balance(ada.owner).value("payingReferralCount", -1), 0);
  ASSERT_EQ(
      api_->post("/api/v1/admin/platform-payments/" + pending.body.value("_id", "") + "/confirm",
                 json::object(), admin.access)
          .status,
      200);
  EXPECT_EQ(status(), "Paying");
  // One confirmed payment gives ada one paying referral and makes her eligible. The default for
  // isEligible is the opposite of what is expected, so the field has to be present.
  json b = balance(ada.owner);
  EXPECT_EQ(b.value("payingReferralCount", -1), 1);
  EXPECT_EQ(b.value("isEligible", false), true);
  // The referral that tried to name bob was refused, so he gains nothing from the payment.
  EXPECT_EQ(balance(bob.owner).value("isEligible", true), false);
}

// Checks the command line first, for taken addresses and for a second admin, and then who may use
// the admin routes.
TEST_F(ReferralsApi, TheSuperAdminCommandMakesOneAccountPerEmail) {
  Session admin = super_admin("root@mercavolt.ng");
  EXPECT_EQ(admin.user.value("role", ""), "SUPER_ADMIN");
  EXPECT_NE(latest_mail(outbox(), "root@mercavolt.ng").find("Tunde Admin"), std::string::npos);

  Registered ada = register_business("ada");
  // One address belongs to a super admin and the other to a business owner. Both must be refused
  // with exit code 1 and the same message.
  for (const std::string& email : {std::string("root@mercavolt.ng"), ada.email}) {
    auto [status, out] = run_server({"--create-super-admin", email});
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("An account with this email already exists."), std::string::npos) << out;
  }
  // A second super admin shares the platform's one business record.
  Session second = super_admin("ops@mercavolt.ng");
  // Different defaults keep two missing ids from comparing equal.
  EXPECT_EQ(second.user.value("businessId", "a"), admin.user.value("businessId", "b"));
  // The refused runs above must have added no account.
  EXPECT_EQ(sql("SELECT COUNT(*) FROM users WHERE role = 'SUPER_ADMIN'")[0][0], "2");

  // Only has to look like an id: the calls below test who may pass, not what the route finds.
  const std::string some_id = "0123456789abcdef01234567";
  struct Route {
    std::string method, path;
  };
  const std::vector<Route> routes = {
      {"POST", "/admin/commission-configs"},
      {"PATCH", "/admin/commission-configs/" + some_id},
      {"POST", "/admin/platform-payments"},
      {"GET", "/admin/platform-payments"},
      {"POST", "/admin/platform-payments/" + some_id + "/confirm"},
      {"GET", "/admin/withdrawals"},
      {"POST", "/admin/withdrawals/" + some_id + "/complete"},
      {"POST", "/admin/withdrawals/" + some_id + "/reject"},
  };
  // Tries each route as three callers: a business owner gets 403, a request without a token 401,
  // and the admin anything but 403. An empty body or an unknown id may still fail for the admin,
  // so no exact status is asked for.
  for (const Route& r : routes) {
    std::optional<json> body;
    // GET requests go without a body and the others with an empty object.
    if (r.method != "GET") body = json::object();
    EXPECT_EQ(api_->send(r.method, "/api/v1" + r.path, body, ada.owner.access).status, 403)
        << r.path;
    EXPECT_EQ(api_->send(r.method, "/api/v1" + r.path, body).status, 401) << r.path;
    EXPECT_NE(api_->send(r.method, "/api/v1" + r.path, body, admin.access).status, 403) << r.path;
  }
}

// Traces three payments of one referred business through hold and confirmation, comparing the
// earnings, balance, history and summary at each stage.
TEST_F(ReferralsApi, APaymentEarnsTheReferrerAQuarterOnHoldUntilConfirmed) {
  Registered ada = register_business("ada");
  Registered shop = referred("shop", code_of(ada.owner));
  Registered plain = register_business("plain");
  Session admin = super_admin("root@mercavolt.ng");

  // Sent without a token, as the plans are public. The 25 percent read here is the rate behind the
  // expected earnings below.
  Reply configs = api_->get("/api/v1/commissions/public/configs");
  ASSERT_EQ(configs.status, 200) << configs.raw;
  ASSERT_TRUE(configs.body.is_array());
  ASSERT_EQ(configs.body.size(), 2U);
  EXPECT_EQ(configs.body[0].value("referralType", ""), "AGG_INVITE_BO");
  EXPECT_EQ(configs.body[0].value("percentage", 0.0), 25.0);
  EXPECT_EQ(configs.body[1].value("referralType", ""), "AGGREGATOR_INVITE_BONUS");
  EXPECT_EQ(configs.body[1].value("fixedAmount", 0.0), 2000.0);

  struct Case {
    double amount;
    double earning;
  };
  // A quarter of each amount, cut down to whole hundredths. 10000.10 gives 2500.025 and so
  // 2500.02; 0.03 gives 0.0075 and so 0, where rounding to the nearest would give 0.01; 1234.56
  // gives exactly 308.64.
  const std::vector<Case> cases = {{10000.10, 2500.02}, {0.03, 0.0}, {1234.56, 308.64}};
  std::vector<std::string> payments;
  payments.reserve(cases.size());
  double on_hold = 0;
  for (size_t i = 0; i < cases.size(); ++i) {
    // A second between payments gives the history a definite order.
    clock_.advance_ms(1000);
    Reply p = api_->post("/api/v1/admin/platform-payments",
                         {{"businessId", shop.business_id},
                          {"amount", cases[i].amount},
                          {"reference", "TRF-" + std::to_string(i)}},
                         admin.access);
    ASSERT_EQ(p.status, 201) << p.raw;
    EXPECT_EQ(p.body.value("status", ""), "PENDING");
    EXPECT_EQ(p.body.value("businessName", ""), "Shop shop");
    const json& e = p.body["earning"];
    // The 0.03 payment must have an earning object too: an earning of zero is still recorded.
    ASSERT_TRUE(e.is_object()) << p.raw;
    EXPECT_EQ(e.value("amount", -1.0), cases[i].earning) << cases[i].amount;
    // Counts the business's payments from 1, and the one that earned zero takes number 2.
    EXPECT_EQ(e.value("iteration", 0), static_cast<int>(i + 1));
    EXPECT_EQ(e.value("status", ""), "ON_HOLD");
    EXPECT_EQ(e.value("planType", ""), "AGG_INVITE_BO");
    payments.push_back(p.body.value("_id", ""));
    on_hold += cases[i].earning;
  }
  json b = balance(ada.owner);
  // The sum is 2500.02 + 0 + 308.64 = 2808.66. It is added up in doubles, so the comparison allows
  // for a difference in the last bits.
  EXPECT_DOUBLE_EQ(b.value("onHoldBalance", -1.0), on_hold);
  EXPECT_EQ(b.value("availableBalance", -1.0), 0.0);
  expect_balance_is_ledger(ada.owner);

  // A business nobody referred pays without anyone earning.
  Reply unreferred =
      api_->post("/api/v1/admin/platform-payments",
                 {{"businessId", plain.business_id}, {"amount", 5000}}, admin.access);
  ASSERT_EQ(unreferred.status, 201);
  // Null, unlike the zero earning above: without a referrer there is no earning at all.
  EXPECT_TRUE(unreferred.body["earning"].is_null());

  // Confirming the first payment moves only its own 2500.02 from hold to available and leaves
  // 308.64 on hold.
  Reply confirmed = api_->post("/api/v1/admin/platform-payments/" + payments[0] + "/confirm",
                               json::object(), admin.access);
  ASSERT_EQ(confirmed.status, 200) << confirmed.raw;
  EXPECT_EQ(confirmed.body.value("status", ""), "CONFIRMED");
  EXPECT_EQ(confirmed.body["earning"].value("status", ""), "AVAILABLE");
  b = balance(ada.owner);
  EXPECT_DOUBLE_EQ(b.value("availableBalance", -1.0), 2500.02);
  EXPECT_DOUBLE_EQ(b.value("onHoldBalance", -1.0), on_hold - 2500.02);
  expect_balance_is_ledger(ada.owner);

  // A second confirmation must be refused and must not credit the earning again, so the balance is
  // checked once more after it.
  Reply again = api_->post("/api/v1/admin/platform-payments/" + payments[0] + "/confirm",
                           json::object(), admin.access);
  EXPECT_EQ(again.status, 409);
  EXPECT_EQ(again.body.value("message", ""), "This payment is already confirmed.");
  expect_balance_is_ledger(ada.owner);

  Reply history = api_->get("/api/v1/commissions/history", ada.owner.access);
  ASSERT_EQ(history.status, 200);
  // The zero earning has its place in the history, which runs newest first and so begins with
  // iteration 3.
  ASSERT_EQ(history.body["data"].size(), 3U);
  const json& newest = history.body["data"][0];
  EXPECT_EQ(newest.value("iteration", 0), 3);
  // In the history businessId and referredUserId hold objects with names, not plain ids.
  EXPECT_EQ(newest["businessId"].value("businessName", ""), "Shop shop");
  EXPECT_EQ(newest["referredUserId"].value("name", ""), "Owner shop");
  Reply summary = api_->get("/api/v1/commissions/summary", ada.owner.access);
  // The total earned includes what is still on hold, so it is more than the available balance.
  EXPECT_DOUBLE_EQ(summary.body.value("totalEarned", -1.0), 2500.02 + 308.64);
  // The referred owner and a stranger earned nothing.
  for (const Session* s : {&shop.owner, &plain.owner}) {
    EXPECT_TRUE(api_->get("/api/v1/commissions/history", s->access).body["data"].empty());
    EXPECT_EQ(api_->get("/api/v1/commissions/summary", s->access).body.value("totalEarned", -1.0),
              0.0);
  }

  Reply listed =
      api_->get("/api/v1/admin/platform-payments?businessId=" + shop.business_id, admin.access);
  ASSERT_EQ(listed.status, 200);
  // The payment of 5000 from the other business must be filtered out.
  EXPECT_EQ(listed.body["data"].size(), 3U);
}

// Switches off the plan behind referral earnings, pays, adds a new plan and pays again. The two
// payments of 8000 differ only in the plan in force.
TEST_F(ReferralsApi, SuperAdminsSetThePlansAndWithoutAnActiveOneNothingIsEarned) {
  Registered ada = register_business("ada");
  Registered shop = referred("shop", code_of(ada.owner));
  Session admin = super_admin("root@mercavolt.ng");
  // Index 0 is the AGG_INVITE_BO plan, the one that pays for referred businesses.
  const std::string plan = api_->get("/api/v1/commissions/public/configs").body[0].value("_id", "");

  // Each body breaks one rule: a percentage above 100, one with three decimals, a negative amount,
  // no referralType, and a field that is not known.
  for (const json& body : {json{{"referralType", "X"}, {"percentage", 100.5}},
                           json{{"referralType", "X"}, {"percentage", 12.345}},
                           json{{"referralType", "X"}, {"fixedAmount", -1}},
                           json{{"percentage", 10}}, json{{"referralType", "X"}, {"extra", 1}}}) {
    Reply r = api_->post("/api/v1/admin/commission-configs", body, admin.access);
    EXPECT_EQ(r.status, 400) << body.dump();
  }
  // Still the two plans from the start, so no refused body was stored.
  EXPECT_EQ(api_->get("/api/v1/commissions/public/configs").body.size(), 2U);
  EXPECT_EQ(api_->patch("/api/v1/admin/commission-configs/0123456789abcdef01234567",
                        {{"isActive", false}}, admin.access)
                .status,
            404);

  Reply off =
      api_->patch("/api/v1/admin/commission-configs/" + plan, {{"isActive", false}}, admin.access);
  ASSERT_EQ(off.status, 200) << off.raw;
  EXPECT_EQ(off.body.value("isActive", true), false);
  // Only isActive was sent, so the rate stays as it was.
  EXPECT_EQ(off.body.value("percentage", 0.0), 25.0);
  // The payment is still accepted when no plan applies. The other plan, still active, does not
  // step in, so the earning is null.
  Reply p = api_->post("/api/v1/admin/platform-payments",
                       {{"businessId", shop.business_id}, {"amount", 8000}}, admin.access);
  ASSERT_EQ(p.status, 201);
  EXPECT_TRUE(p.body["earning"].is_null()) << p.raw;

  // A new plan of the same type takes over, at its own rate.
  Reply added = api_->post(
      "/api/v1/admin/commission-configs",
      {{"referralType", "AGG_INVITE_BO"}, {"percentage", 12.5}, {"description", "Launch rate"}},
      admin.access);
  ASSERT_EQ(added.status, 201) << added.raw;
  // isActive was not sent: a new plan starts out active.
  EXPECT_EQ(added.body.value("isActive", false), true);
  p = api_->post("/api/v1/admin/platform-payments",
                 {{"businessId", shop.business_id}, {"amount", 8000}}, admin.access);
  // 12.5 percent of 8000 is 1000.
  EXPECT_EQ(p.body["earning"].value("amount", -1.0), 1000.0) << p.raw;
  // The payment that earned nothing is counted as well, so this one is number 2.
  EXPECT_EQ(p.body["earning"].value("iteration", 0), 2);

  // Payments are refused for no business, another one's id, or no amount.
  for (const json& body : {json{{"businessId", "0123456789abcdef01234567"}, {"amount", 10}},
                           json{{"businessId", admin.user.value("businessId", "")}, {"amount", 10}},
                           json{{"businessId", shop.business_id}, {"amount", 0}},
                           json{{"businessId", shop.business_id}}}) {
    Reply r = api_->post("/api/v1/admin/platform-payments", body, admin.access);
    // Either status will do, as the bodies fail for different reasons: some name no usable
    // business and others lack a valid amount.
    EXPECT_TRUE(r.status == 400 || r.status == 404) << body.dump() << r.raw;
  }
  // Only the two payments of 8000 were stored, and none of the refused ones.
  EXPECT_EQ(sql("SELECT COUNT(*) FROM platform_payments")[0][0], "2");
}

}  // namespace
}  // namespace mv::test
