// Registration, sign-in, sessions and passwords, through the real service.
#include "test_support.h"

namespace mv::test {
namespace {

using AccountsApi = ServiceTest;

// Each test starts from a business of its own and follows an account through the HTTP API as a
// client would. Temporary passwords and reset codes are taken from the mail outbox, since that is
// where the service sends them. A sign-in gives an access token for requests and a refresh token
// to renew it, and the tests check which events end them: expiry, replay, a password reset or a
// disabled account. Time passes by moving the test clock, so the order of clock moves and requests
// decides what each check means.
TEST_F(AccountsApi, RegistrationMailsATemporaryPasswordThatMustBeReplacedBeforeSigningInAgain) {
  Reply reg = api_->post("/api/v1/business/register", {{"businessName", "Ada Stores"},
                                                       {"businessEmail", "shop@ada.ng"},
                                                       {"businessPhone", "0803 123 4567"},
                                                       {"businessType", "FASHION"},
                                                       {"ownerName", "Ada Obi"},
                                                       {"ownerEmail", "Ada@Ada.ng"}});
  ASSERT_EQ(reg.status, 201) << reg.raw;

  std::string mail = latest_mail(outbox(), "ada@ada.ng");
  ASSERT_FALSE(mail.empty());
  EXPECT_NE(mail.find("Subject: Your Mercavolt account"), std::string::npos);
  std::string temp = mail_field(mail, "Temporary password");
  ASSERT_EQ(temp.size(), 12u);
  EXPECT_EQ(reg.raw.find(temp), std::string::npos) << "the answer must not carry the password";

  Session first = login("ada@ada.ng", temp);
  // The sign-in itself succeeds. This flag is what tells the client that the password has to be
  // replaced.
  EXPECT_EQ(first.user["requirePasswordChange"], true);
  EXPECT_EQ(first.user["role"], "BUSINESS_OWNER");
  EXPECT_EQ(first.user["isOwner"], true);
  EXPECT_EQ(first.user["onboardingBusinessType"], "FASHION");
  EXPECT_EQ(first.user["business"]["name"], "Ada Stores");
  // Registration also creates the first branch, so a new business has one from the start.
  ASSERT_EQ(first.user["business"]["branches"].size(), 1u);
  EXPECT_FALSE(first.user["referralCode"].get<std::string>().empty());
  EXPECT_FALSE(first.user.contains("passwordHash"));

  // The forced change refuses a weak password, then accepts a strong one.
  Reply weak =
      api_->post("/api/v1/users/change-password", {{"newPassword", "lowercase1"}}, first.access);
  // The password change applies stricter rules than the reset by code: this one is refused, while
  // the reset test gets "plainpassword" accepted.
  EXPECT_EQ(weak.status, 400);
  Reply change =
      api_->post("/api/v1/users/change-password", {{"newPassword", kStrongPassword}}, first.access);
  ASSERT_EQ(change.status, 200) << change.raw;

  // The temporary password stops working as soon as it is replaced.
  EXPECT_EQ(api_->post("/api/v1/auth/login", {{"email", "ada@ada.ng"}, {"password", temp}}).status,
            401);
  Session again = login("ada@ada.ng", kStrongPassword);
  EXPECT_EQ(again.user["requirePasswordChange"], false);
}

TEST_F(AccountsApi, AnUnknownEmailAndAWrongPasswordGetTheSameAnswer) {
  // A real account is needed, so that the second try fails on the password and not on the e-mail.
  Registered b = register_business("same");
  Reply unknown =
      api_->post("/api/v1/auth/login", {{"email", "nobody@example.ng"}, {"password", "whatever1"}});
  Reply wrong = api_->post("/api/v1/auth/login", {{"email", b.email}, {"password", "whatever1"}});
  EXPECT_EQ(unknown.status, 401);
  EXPECT_EQ(wrong.status, 401);
  // Status and message must both match, or the answer would tell a stranger which e-mails have
  // accounts.
  EXPECT_EQ(unknown.body["message"], wrong.body["message"]);
}

TEST_F(AccountsApi, RepeatedWrongPasswordsMakeTheAccountWaitAndTheRightOneGetsInAfterIt) {
  Registered b = register_business("lock");
  // The count comes from the options, so the test follows the limit if it changes. Each of these
  // tries is still checked and answered with 401.
  for (int i = 0; i < options_.limits.sign_in.free_failures; ++i) {
    EXPECT_EQ(
        api_->post("/api/v1/auth/login", {{"email", b.email}, {"password", "Wrong#pass1"}}).status,
        401);
  }
  // Even the right password gets 429 here, so the answer during the wait does not reveal whether a
  // password was correct.
  Reply blocked =
      api_->post("/api/v1/auth/login", {{"email", b.email}, {"password", kStrongPassword}});
  EXPECT_EQ(blocked.status, 429);
  ASSERT_EQ(blocked.headers.count("Retry-After"), 1u);
  clock_.advance_ms(std::stoll(blocked.headers.at("Retry-After")) * 1000);
  login(b.email, kStrongPassword);
}

TEST_F(AccountsApi, RegisteringAnEmailThatHasAnAccountIsRefused) {
  Registered b = register_business("dup");
  // Only the owner's e-mail repeats. The business name and business e-mail are new, so the 409
  // comes from the owner's e-mail.
  Reply again = api_->post("/api/v1/business/register", {{"businessName", "Other"},
                                                         {"businessEmail", "o@example.ng"},
                                                         {"businessPhone", "1"},
                                                         {"ownerName", "X"},
                                                         {"ownerEmail", b.email}});
  EXPECT_EQ(again.status, 409);
}

TEST_F(AccountsApi, RefreshRotatesTokensAndAReplayedOldTokenEndsTheSession) {
  Registered b = register_business("rot");
  std::string user_id = b.owner.user["_id"];
  // A renewal sends the user id along with the refresh token, and the service checks that the two
  // belong together.
  Reply first =
      api_->post("/api/v1/auth/refresh", {{"userId", user_id}, {"refreshToken", b.owner.refresh}});
  ASSERT_EQ(first.status, 200) << first.raw;
  std::string new_refresh = first.body["data"]["refreshToken"];
  std::string new_access = first.body["data"]["accessToken"];
  // Each renewal hands out a new refresh token, which is what lets the service recognise a later
  // use of the old one as a replay.
  EXPECT_NE(new_refresh, b.owner.refresh);
  EXPECT_EQ(first.body["data"]["businessId"], b.business_id);
  EXPECT_EQ(api_->get("/api/v1/branches", new_access).status, 200);

  // Past the grace for concurrent renewals, the old token is a stolen copy.
  clock_.advance_ms(int64_t{60} * 1000);
  Reply replay =
      api_->post("/api/v1/auth/refresh", {{"userId", user_id}, {"refreshToken", b.owner.refresh}});
  EXPECT_EQ(replay.status, 401);
  // ... and the whole sign-in is over: the rotated token and its access token too.
  EXPECT_EQ(api_->post("/api/v1/auth/refresh", {{"userId", user_id}, {"refreshToken", new_refresh}})
                .status,
            401);
  // The replay used the old token, but the tokens issued from it are refused as well, so whoever
  // holds either copy has to sign in again.
  EXPECT_EQ(api_->get("/api/v1/branches", new_access).status, 401);
}

TEST_F(AccountsApi, ARenewalAndASessionRefreshAtTheSameMomentBothSucceed) {
  Registered b = register_business("race");
  std::string user_id = b.owner.user["_id"];
  // The same token is sent twice. The clock is not moved in between, so the second request falls
  // within the grace period that the replay test steps past.
  json body = {{"userId", user_id}, {"refreshToken", b.owner.refresh}};
  Reply a = api_->post("/api/v1/auth/refresh", body);
  Reply c = api_->post("/api/v1/auth/refresh", body);
  EXPECT_EQ(a.status, 200);
  EXPECT_EQ(c.status, 200);
  // The first renewal's access token still works after the second one, so the repeat was not taken
  // for a replay.
  EXPECT_EQ(api_->get("/api/v1/branches", a.body["data"]["accessToken"]).status, 200);
}

TEST_F(AccountsApi, ARefreshTokenOfAnotherUserOrAnUnknownOneIsRefused) {
  Registered b = register_business("other");
  // The refresh token is genuine and unused, so the refusal comes from the user id that does not
  // match it.
  EXPECT_EQ(api_->post("/api/v1/auth/refresh",
                       {{"userId", "aaaaaaaaaaaaaaaaaaaaaaaa"}, {"refreshToken", b.owner.refresh}})
                .status,
            401);
  EXPECT_EQ(api_->post("/api/v1/auth/refresh",
                       {{"userId", b.owner.user["_id"]}, {"refreshToken", "not-a-token"}})
                .status,
            401);
}

TEST_F(AccountsApi, AnExpiredAccessTokenIsRefusedAndRenewedWithTheRefreshToken) {
  Registered b = register_business("exp");
  // One second past the lifetime, to be clearly beyond the boundary.
  clock_.advance_ms(options_.lifetimes.access_token_ms + 1000);
  EXPECT_EQ(api_->get("/api/v1/branches", b.owner.access).status, 401);
  // The refresh token outlives the access token, so the renewal works without signing in again.
  Reply r = api_->post("/api/v1/auth/refresh",
                       {{"userId", b.owner.user["_id"]}, {"refreshToken", b.owner.refresh}});
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(api_->get("/api/v1/branches", r.body["data"]["accessToken"]).status, 200);
  // Counted from the renewal, so even the refresh token issued by it has expired. The request
  // below sends that newer token, not the spent one.
  clock_.advance_ms(options_.lifetimes.refresh_token_ms + 1000);
  EXPECT_EQ(api_->post("/api/v1/auth/refresh", {{"userId", b.owner.user["_id"]},
                                                {"refreshToken", r.body["data"]["refreshToken"]}})
                .status,
            401);
}

TEST_F(AccountsApi, TokenLifetimesFollowTheOptions) {
  // Set before the registration, so the owner's token is issued under the short lifetime. It works
  // at once and is refused 2500 ms later.
  restart([](app::Options& o) { o.lifetimes.access_token_ms = 2000; });
  Registered b = register_business("ttl");
  EXPECT_EQ(api_->get("/api/v1/branches", b.owner.access).status, 200);
  clock_.advance_ms(2500);
  EXPECT_EQ(api_->get("/api/v1/branches", b.owner.access).status, 401);
}

TEST_F(AccountsApi, ResetFlowRefusesWrongAndExpiredCodesAndAcceptsTheRightOne) {
  Registered b = register_business("reset");
  // Requests a code and returns it from the newest mail to the owner, so calling it again gives
  // the latest code.
  auto forgot = [&] {
    Reply r = api_->post("/api/v1/auth/forgot-password", {{"email", b.email}});
    EXPECT_EQ(r.status, 200) << r.raw;
    return mail_field(latest_mail(outbox(), b.email), "Your password reset code is");
  };
  std::string code = forgot();
  ASSERT_EQ(code.size(), 6u);
  // Chosen to differ from the mailed code whatever that is, so the check below cannot pass or fail
  // by chance.
  std::string wrong = code == "000000" ? "111111" : "000000";

  Reply bad = api_->post("/api/v1/auth/verify-otp", {{"email", b.email}, {"otp", wrong}});
  EXPECT_EQ(bad.status, 400);
  EXPECT_EQ(bad.body["message"], "Invalid or expired code.");

  clock_.advance_ms(options_.lifetimes.reset_code_ms + 1000);
  Reply expired = api_->post("/api/v1/auth/verify-otp", {{"email", b.email}, {"otp", code}});
  EXPECT_EQ(expired.status, 400);
  EXPECT_NE(expired.body["message"].get<std::string>().find("expired"), std::string::npos);
  // The reset checks the expiry itself and does not rely on an earlier verify request. The
  // password is long enough, so the code is the reason for the 400.
  EXPECT_EQ(api_->post("/api/v1/auth/reset-password",
                       {{"email", b.email}, {"otp", code}, {"password", "anything-8"}})
                .status,
            400);

  code = forgot();
  // Verifying does not use up the code: the reset that follows sends the same one and succeeds.
  EXPECT_EQ(api_->post("/api/v1/auth/verify-otp", {{"email", b.email}, {"otp", code}}).status, 200);
  // The reset screen asks only for 8 characters of any kind.
  Reply done = api_->post("/api/v1/auth/reset-password",
                          {{"email", b.email}, {"otp", code}, {"password", "plainpassword"}});
  ASSERT_EQ(done.status, 200) << done.raw;
  // The old sessions end and the code is spent.
  EXPECT_EQ(api_->get("/api/v1/branches", b.owner.access).status, 401);
  EXPECT_EQ(api_->post("/api/v1/auth/reset-password",
                       {{"email", b.email}, {"otp", code}, {"password", "another-pass"}})
                .status,
            400);
  // The first reset's password opens the account, so the second attempt with the spent code
  // changed nothing.
  login(b.email, "plainpassword");
}

TEST_F(AccountsApi, AResetCodeDiesAfterFiveWrongTries) {
  Registered b = register_business("tries");
  api_->post("/api/v1/auth/forgot-password", {{"email", b.email}});
  std::string code = mail_field(latest_mail(outbox(), b.email), "Your password reset code is");
  std::string wrong = code == "000000" ? "111111" : "000000";
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(api_->post("/api/v1/auth/verify-otp", {{"email", b.email}, {"otp", wrong}}).status,
              400);
  }
  // The code is right and the clock has not moved, so it has not expired. Only the five wrong
  // tries explain the refusal.
  EXPECT_EQ(api_->post("/api/v1/auth/verify-otp", {{"email", b.email}, {"otp", code}}).status, 400);
}

TEST_F(AccountsApi, ForgotPasswordAnswersTheSameForAnUnknownEmailAndSendsNothing) {
  register_business("ghost");
  // Counted before both requests. One more mail at the end means that the known address got one
  // and the unknown one did not.
  int before = count_mail(outbox());
  Reply r = api_->post("/api/v1/auth/forgot-password", {{"email", "nobody@example.ng"}});
  Reply known = api_->post("/api/v1/auth/forgot-password", {{"email", "owner-ghost@example.ng"}});
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body["message"], known.body["message"]);
  EXPECT_EQ(count_mail(outbox()), before + 1);
}

TEST_F(AccountsApi, ADisabledAccountCannotSignInOrRefreshAndItsSessionEnds) {
  Registered b = register_business("dis");
  Session staff = add_staff(b, "clerk@dis.ng", "SHOP_ATTENDANT");
  std::string id = staff.user["_id"];
  ASSERT_EQ(api_->patch("/api/v1/users/" + id + "/disable", json::object(), b.owner.access).status,
            200);
  // Refused at once, with no time passed, so the service looks at the account or session on each
  // request and does not wait for the token to expire.
  EXPECT_EQ(api_->get("/api/v1/branches", staff.access).status, 401);
  EXPECT_EQ(
      api_->post("/api/v1/auth/refresh", {{"userId", id}, {"refreshToken", staff.refresh}}).status,
      401);
  // 403 and not the 401 of a wrong password: the password is right, but the account is disabled.
  Reply signin =
      api_->post("/api/v1/auth/login", {{"email", "clerk@dis.ng"}, {"password", "Temp#pass1"}});
  EXPECT_EQ(signin.status, 403);

  ASSERT_EQ(api_->patch("/api/v1/users/" + id + "/enable", json::object(), b.owner.access).status,
            200);
  // Disabling keeps the password, so the member signs in with the same one once enabled again.
  login("clerk@dis.ng", "Temp#pass1");
}

TEST_F(AccountsApi, StaffCreatedWithoutAPasswordGetOneByMail) {
  Registered b = register_business("gen");
  Reply r = api_->post("/api/v1/users",
                       {{"name", "Bola"},
                        {"email", "bola@gen.ng"},
                        {"phone", "0803"},
                        {"password", ""},
                        {"role", "BRANCH_MANAGER"},
                        {"branchId", ""}},
                       b.owner.access);
  ASSERT_EQ(r.status, 201) << r.raw;
  // The mail is where the test gets the password to sign in with. Like an owner's first password
  // it is temporary, so the session is flagged for a change.
  std::string pwd = mail_field(latest_mail(outbox(), "bola@gen.ng"), "Temporary password");
  Session s = login("bola@gen.ng", pwd);
  EXPECT_EQ(s.user["requirePasswordChange"], true);
  EXPECT_EQ(s.user["branchId"], nullptr);
}

TEST_F(AccountsApi, ResettingAStaffPasswordSignsThemOutAndForcesAChange) {
  Registered b = register_business("rsp");
  // This session is open before the reset, so the 401 below shows that a reset ends existing
  // sign-ins and not just the old password.
  Session staff = add_staff(b, "kemi@rsp.ng", "SHOP_ATTENDANT");
  std::string id = staff.user["_id"];
  Reply r = api_->patch("/api/v1/users/" + id + "/reset-password", {{"newPassword", "Fresh#pass9"}},
                        b.owner.access);
  ASSERT_EQ(r.status, 200) << r.raw;
  EXPECT_EQ(api_->get("/api/v1/branches", staff.access).status, 401);
  Session again = login("kemi@rsp.ng", "Fresh#pass9");
  // Someone else chose this password and knows it, so the member is asked to replace it after
  // signing in.
  EXPECT_EQ(again.user["requirePasswordChange"], true);
}

}  // namespace
}  // namespace mv::test
