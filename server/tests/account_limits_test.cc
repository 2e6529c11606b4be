// Limits around accounts: how far staff managers reach, what a session on a
// temporary password may do, how sign-in guessing, registrations, reset
// requests and password hashing are held back, and how reset codes are kept.
#include <sys/stat.h>

#include <fstream>
#include <thread>
#include <vector>

#include "app/options.h"
#include "domain/crypto.h"
#include "domain/rate_limiter.h"
#include "test_support.h"

namespace mv::test {
namespace {

using AccountLimits = ServiceTest;

// These tests send HTTP requests to a running service and check how far an account, a session or
// an address may go before it is refused. State is read back through the API, the mail outbox or
// SQL, so a refusal can be judged by what it stored or sent as well as by its status. Limits are
// changed by restarting the service with altered options, and waits are passed by moving the test
// clock by the Retry-After seconds. The sign-in schedule and the key option are also tested
// directly, without the service.
std::string new_member(Client& api, const Registered& biz, const std::string& email,
                       const json& grants) {
  Reply r = api.post("/api/v1/users",
                     {{"name", "Member"},
                      {"email", email},
                      {"phone", "0803 222 2222"},
                      {"password", "Member#pw1"},
                      {"role", "SHOP_ATTENDANT"}},
                     biz.owner.access);
  // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so do not
  // compile in a function that returns a string.
  EXPECT_EQ(r.status, 201) << r.raw;
  std::string id = r.body["data"].value("_id", "");
  // An empty object skips the grant request. Otherwise the owner's token is used, because the
  // permissions route answers a manager with 403.
  if (!grants.empty()) {
    Reply p = api.patch("/api/v1/users/" + id + "/permissions", {{"permissions", grants}},
                        biz.owner.access);
    EXPECT_EQ(p.status, 200) << p.raw;
  }
  return id;
}

// Scans the owner's staff list for the id and gives a JSON null when it is not there, so comparing
// rows from before and after a request also notices a deleted member.
json member_row(Client& api, const Registered& biz, const std::string& id) {
  Reply list = api.get("/api/v1/users", biz.owner.access);
  for (const auto& u : list.body["data"]) {
    if (u.value("_id", "") == id) return u;
  }
  return nullptr;
}

// A manager with manage_staff acts on a member who also holds manage_inventory,
// and on one whose rights are a subset of the manager's own.
TEST_F(AccountLimits, AManagerCannotChangeAMemberWhoHoldsARightTheManagerLacks) {
  Registered biz = register_business("reach");
  Session manager = add_staff(biz, "mgr@reach.ng", "BRANCH_MANAGER", {{"manage_staff", true}});
  struct Case {
    const char* method;
    const char* action;  // after /users/<id>
    json body;
    int peer_status;  // the same request against a member the manager outranks
  };
  const std::vector<Case> cases = {
      {"PATCH", "", {{"phone", "0809 999 9999"}}, 200},
      {"PATCH", "", {{"role", "BRANCH_MANAGER"}}, 200},
      {"PATCH", "/reset-password", {{"newPassword", "Taken#over1"}}, 200},
      {"PATCH", "/disable", json::object(), 200},
      {"PATCH", "/enable", json::object(), 200},
      {"DELETE", "", nullptr, 200},
      // Granting stays with the owner, whoever the member is.
      {"PATCH", "/permissions", {{"permissions", {{"manage_inventory", true}}}}, 403},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " /users/<id>" + c.action);
    ++n;
    std::string rich = new_member(*api_, biz, "rich" + std::to_string(n) + "@reach.ng",
                                  {{"manage_staff", true}, {"manage_inventory", true}});
    std::string peer =
        new_member(*api_, biz, "peer" + std::to_string(n) + "@reach.ng", {{"manage_staff", true}});
    // The whole row is kept, not just the field the request names, so a refused request that still
    // changed some other listed field would be noticed.
    json before = member_row(*api_, biz, rich);
    // A JSON null in the table stands for a request without a body, as for DELETE, while
    // json::object() is sent as an empty object.
    std::optional<json> body = c.body.is_null() ? std::nullopt : std::optional<json>(c.body);

    Reply refused = api_->send(c.method, "/api/v1/users/" + rich + c.action, body, manager.access);
    EXPECT_EQ(refused.status, 403) << refused.raw;
    EXPECT_TRUE(refused.body["message"].is_string()) << refused.raw;
    EXPECT_EQ(member_row(*api_, biz, rich), before) << "nothing about the member changed";

    // The same request with the same token, now against the peer. A 200 here shows that the 403
    // above came from whom the manager was acting on, and not from a bad body or a manager without
    // the right to manage staff.
    Reply peer_reply =
        api_->send(c.method, "/api/v1/users/" + peer + c.action, body, manager.access);
    EXPECT_EQ(peer_reply.status, c.peer_status) << peer_reply.raw;
  }
  // The member whose password the manager tried to take keeps their own.
  std::string rich = new_member(*api_, biz, "rich-last@reach.ng", {{"manage_inventory", true}});
  // The reply is left unread on purpose: the sign-in that follows tests the outcome itself, which
  // is whether the manager's password opens the account.
  api_->patch("/api/v1/users/" + rich + "/reset-password", {{"newPassword", "Taken#over1"}},
              manager.access);
  EXPECT_EQ(api_->post("/api/v1/auth/login",
                       {{"email", "rich-last@reach.ng"}, {"password", "Taken#over1"}})
                .status,
            401);
  // The owner reaches everyone.
  EXPECT_EQ(api_->patch("/api/v1/users/" + rich + "/reset-password",
                        {{"newPassword", "Owner#set1"}}, biz.owner.access)
                .status,
            200);
}

TEST_F(AccountLimits, ASessionOnATemporaryPasswordMayOnlyReplaceIt) {
  // Registered by hand, because register_business leaves its owner on kStrongPassword and this
  // test needs the mailed temporary one still in force.
  Reply reg = api_->post("/api/v1/business/register", {{"businessName", "Temp Stores"},
                                                       {"businessEmail", "shop@temp.ng"},
                                                       {"businessPhone", "0803 123 4567"},
                                                       {"ownerName", "Tolu Temp"},
                                                       {"ownerEmail", "tolu@temp.ng"}});
  ASSERT_EQ(reg.status, 201) << reg.raw;
  std::string temp = mail_field(latest_mail(outbox(), "tolu@temp.ng"), "Temporary password");
  Session first = login("tolu@temp.ng", temp);
  std::string self = first.user.value("_id", "");
  struct Case {
    const char* method;
    std::string path;
    json body;
  };
  // Reads and writes are both listed. The two writes carry full bodies, and the counts at the end
  // of the test show that neither left a record.
  const std::vector<Case> cases = {
      {"GET", "/api/v1/branches", nullptr},
      {"GET", "/api/v1/business/profile", nullptr},
      {"GET", "/api/v1/users", nullptr},
      {"POST",
       "/api/v1/users",
       {{"name", "N"},
        {"email", "new@temp.ng"},
        {"phone", "1"},
        {"password", "Member#pw1"},
        {"role", "SHOP_ATTENDANT"}}},
      {"POST", "/api/v1/branches", {{"branchName", "Second"}, {"location", "Ikeja"}}},
  };
  for (const auto& c : cases) {
    // The inner parentheses build a std::string first. Without them the expression would add two C
    // strings, which does not compile.
    SCOPED_TRACE(c.method + (" " + c.path));
    std::optional<json> body = c.body.is_null() ? std::nullopt : std::optional<json>(c.body);
    Reply r = api_->send(c.method, c.path, body, first.access);
    EXPECT_EQ(r.status, 403) << r.raw;
    // The text is checked as well as the status, since a 403 alone could also mean that the caller
    // lacks a right.
    EXPECT_NE(r.raw.find("change your temporary password"), std::string::npos) << r.raw;
  }

  // The same access token is used and no old password is sent. ASSERT stops the test here, because
  // the reads below mean nothing until the password has been replaced.
  ASSERT_EQ(
      api_->post("/api/v1/users/change-password", {{"newPassword", kStrongPassword}}, first.access)
          .status,
      200);
  // Nothing the refused writes asked for was stored.
  Reply users = api_->get("/api/v1/users", first.access);
  ASSERT_EQ(users.status, 200) << "the same session works fully once the password is replaced";
  EXPECT_EQ(users.body["data"].size(), 1u);
  EXPECT_EQ(api_->get("/api/v1/branches", first.access).body["data"].size(), 1u);
}

TEST_F(AccountLimits, AStaffPasswordSetByAManagerOpensOnlyThePasswordChange) {
  Registered biz = register_business("setpw");
  Session manager = add_staff(biz, "mgr@setpw.ng", "BRANCH_MANAGER", {{"manage_staff", true}});
  std::string member = new_member(*api_, biz, "clerk@setpw.ng", json::object());
  ASSERT_EQ(api_->patch("/api/v1/users/" + member + "/reset-password",
                        {{"newPassword", "Known#to1"}}, manager.access)
                .status,
            200);
  // Signing in with the password the manager chose works, and it is the session that is
  // restricted: even a plain read of the branches gets 403.
  Session clerk = login("clerk@setpw.ng", "Known#to1");
  EXPECT_EQ(api_->get("/api/v1/branches", clerk.access).status, 403);
  // The staff reset route is no second way to replace the password: the clerk is refused there
  // even for their own id.
  EXPECT_EQ(api_->patch("/api/v1/users/" + member + "/reset-password",
                        {{"newPassword", "Other#pw22"}}, clerk.access)
                .status,
            403);
}

// Thirty wrong passwords for one account sent together: only the free
// failures are checked, and the owner gets in once the wait has passed.
TEST_F(AccountLimits, AParallelBurstOfWrongPasswordsIsCheckedOnlyUpToTheFreeFailures) {
  restart([](app::Options& o) {
    // Delays long enough that the whole burst falls inside the first one.
    o.limits.sign_in.first_delay_ms = int64_t{20} * 1000;
    // Caps a wait at 30 seconds, which is the bound the longest Retry-After is held to below.
    o.limits.sign_in.max_delay_ms = int64_t{30} * 1000;
  });
  Registered b = register_business("burst");
  // Sized before any thread starts and not resized afterwards, so the references the threads hold
  // stay valid and each thread writes only its own element.
  std::vector<Reply> replies(30);
  std::vector<std::thread> threads;
  threads.reserve(replies.size());
  for (auto& reply : replies) {
    // The port and the e-mail are copied into the lambda, and each thread makes its own Client, so
    // the threads share no connection object. Only the reply slot is captured by reference.
    threads.emplace_back([&reply, port = port_, email = b.email] {
      Client c(port);
      reply = c.post("/api/v1/auth/login", {{"email", email}, {"password", "Wrong#pass1"}});
    });
  }
  // Joining first makes the replies safe to read: no thread is still writing when the counting
  // starts.
  for (auto& t : threads) t.join();
  int checked = 0;
  int64_t longest_wait_s = 0;
  for (const auto& r : replies) {
    // A 401 means the password was checked and found wrong. A 429 means the request was turned
    // away for the wait.
    if (r.status == 401) {
      ++checked;
      continue;
    }
    ASSERT_EQ(r.status, 429) << r.raw;
    ASSERT_EQ(r.headers.count("Retry-After"), 1u);
    longest_wait_s = std::max<int64_t>(longest_wait_s, std::stoll(r.headers.at("Retry-After")));
  }
  // The count must be exact even though the requests race. This holds only if an attempt is
  // counted when it begins; counted after the password check, many of the thirty could slip
  // through before the first failure was recorded.
  EXPECT_EQ(checked, options_.limits.sign_in.free_failures);
  EXPECT_LE(longest_wait_s, 30);

  // The right password is refused too, so the wait is decided before the password matters.
  // Retry-After is in seconds and the clock in milliseconds, so a header of 20 moves the clock by
  // 20000.
  Reply early =
      api_->post("/api/v1/auth/login", {{"email", b.email}, {"password", kStrongPassword}});
  ASSERT_EQ(early.status, 429) << early.raw;
  clock_.advance_ms(std::stoll(early.headers.at("Retry-After")) * 1000);
  login(b.email, kStrongPassword);
}

TEST_F(AccountLimits, FailuresFromOneAddressOnOtherAccountsNeverShutADifferentAccountOut) {
  // Eight failures fill the address. The ten unknown e-mails below then give eight answers of 401
  // and two of 429, which is the count expected after the loop.
  restart([](app::Options& o) { o.limits.sign_in.address_failures = 8; });
  Registered victim = register_business("victim");
  Registered other = register_business("other");
  // Unknown e-mails until the address is full, then wrong passwords for another account.
  int unknown_refused = 0;
  // Each e-mail is used once, so no account builds up a wait of its own and a 429 can come only
  // from the address.
  for (int i = 0; i < 10; ++i) {
    Reply r = api_->post("/api/v1/auth/login", {{"email", "nobody" + std::to_string(i) + "@x.ng"},
                                                {"password", "Wrong#pass1"}});
    ASSERT_TRUE(r.status == 401 || r.status == 429) << r.raw;
    unknown_refused += r.status == 429;
  }
  EXPECT_EQ(unknown_refused, 2);
  // The replies are not checked. These tries only add failures from the same address on an account
  // that exists, before the victim signs in from there.
  for (int i = 0; i < 3; ++i) {
    api_->post("/api/v1/auth/login", {{"email", other.email}, {"password", "Wrong#pass1"}});
  }
  login(victim.email, kStrongPassword);
  // One slip of the victim's own is answered as such, not as a lock-out.
  EXPECT_EQ(api_->post("/api/v1/auth/login", {{"email", victim.email}, {"password", "Wrong#pass1"}})
                .status,
            401);
}

// The schedule itself, with time given: whatever burst came before, the owner's
// next try is at most max_delay_ms away and is then let through.
TEST(SignInSchedule, AfterAnyBurstTheNextTryIsAtMostTheLongestDelayAway) {
  domain::SignInLimits limits;
  // By the schedule in the next test, waits start at 3 failures and reach the cap at 8, so the
  // sizes fall on both sides of each. At 1000, plain doubling would have overflowed int64_t long
  // before, so the delay has to stop at the cap.
  for (int burst : {0, 1, 3, 4, 7, 50, 1000}) {
    SCOPED_TRACE("burst of " + std::to_string(burst));
    // A new store for each size, so failures from one burst do not carry over into the next.
    domain::MemoryAttemptStore store(int64_t{3600} * 1000);
    domain::SignInThrottle throttle(store, limits);
    int64_t now = 1'000'000;
    // The guesser tries again the moment each wait ends.
    for (int i = 0; i < burst; ++i) {
      // begin() returns the milliseconds still to wait, or 0 when the try may go ahead. A nonzero
      // answer means the try has not started, so it is repeated after the wait.
      int64_t wait = throttle.begin("owner@x.ng", "10.0.0.9", true, now);
      if (wait) {
        now += wait;
        // Time has moved by exactly the wait and not a millisecond more, so a wait must count as
        // over at the very moment it ends.
        ASSERT_EQ(throttle.begin("owner@x.ng", "10.0.0.9", true, now), 0);
      }
      throttle.failed("10.0.0.9", true, now);
    }
    // The owner, at the same desktop as the guesser.
    int64_t wait = throttle.begin("owner@x.ng", "10.0.0.9", true, now);
    EXPECT_LE(wait, limits.max_delay_ms);
    // When wait is 0, as after a burst of 0 or 1, this is a second begin() at the same moment, and
    // it must be let through as well.
    EXPECT_EQ(throttle.begin("owner@x.ng", "10.0.0.9", true, now + wait), 0);
    throttle.succeeded("owner@x.ng", now + wait);
    EXPECT_EQ(throttle.begin("owner@x.ng", "10.0.0.9", true, now + wait), 0)
        << "a success clears the account's count";
  }
}

TEST(SignInSchedule, TheWaitGrowsWithEachFailureUpToTheLongestDelay) {
  domain::SignInLimits limits;
  domain::MemoryAttemptStore store(int64_t{3600} * 1000);
  domain::SignInThrottle throttle(store, limits);
  // Pairs of failures and expected wait in milliseconds. With 3 free failures the wait is 1000
  // doubled once for each failure past the third: 5 gives 4000 and 7 gives 16000. 8 would give
  // 32000 and is cut to 30000, where it stays.
  const std::vector<std::pair<int, int64_t>> table = {
      {0, 0}, {2, 0}, {3, 1000}, {4, 2000}, {5, 4000}, {7, 16000}, {8, 30000}, {40, 30000}};
  for (const auto& [failures, wait] : table) {
    EXPECT_EQ(throttle.delay_after(failures, limits.free_failures), wait) << failures;
  }
  // With 0 free failures the doubling starts at once, so a count of 0 already costs the first
  // delay.
  EXPECT_EQ(throttle.delay_after(0, 0), 1000) << "no free failures on a crowded address";
}

// Each asks the service for something that costs a password hash or a mail.
TEST_F(AccountLimits, RegistrationsAndResetRequestsFromOneAddressAreLimited) {
  restart([](app::Options& o) {
    o.limits.registrations = 2;
    o.limits.reset_requests = 2;
  });
  // This uses up one of the two registrations, so the register case below gets one more through,
  // while the reset case still has both of its requests.
  Registered b = register_business("limits");  // the first registration
  struct Case {
    const char* path;
    std::function<json(int)> body;
  };
  const std::vector<Case> cases = {
      {"/api/v1/business/register",
       [](int i) {
         std::string tag = std::to_string(i);
         return json{{"businessName", "Shop " + tag},
                     {"businessEmail", "shop" + tag + "@many.ng"},
                     {"businessPhone", "0803"},
                     {"ownerName", "Owner"},
                     {"ownerEmail", "owner" + tag + "@many.ng"}};
       }},
      // Different e-mails each time: the limit is the address's.
      {"/api/v1/auth/forgot-password",
       [&b](int i) {
         // Index 0 is a real account and the later ones are unknown, yet each request counts
         // against the address.
         return json{{"email", i == 0 ? b.email : "x" + std::to_string(i) + "@y.ng"}};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // After the loop i is the index of the refused body: 1 for registrations and 2 for reset
    // requests. The bound of 5 ends the loop if no limit applies, and the 429 check below then
    // fails.
    int i = 0;
    Reply r;
    while ((r = api_->post(c.path, c.body(i))).status < 300 && i < 5) ++i;
    EXPECT_EQ(r.status, 429) << r.raw;
    EXPECT_TRUE(r.body["message"].is_string());
    ASSERT_EQ(r.headers.count("Retry-After"), 1u);
    int mails = count_mail(outbox());
    EXPECT_EQ(api_->post(c.path, c.body(i)).status, 429);
    EXPECT_EQ(count_mail(outbox()), mails) << "a refused request sends nothing";
    clock_.advance_ms(std::stoll(r.headers.at("Retry-After")) * 1000);
    // Dividing by 100 accepts both 201 from registration and 200 from the reset request. Using i +
    // 1 registers shop2 and leaves body(1) untried since its refusal, which the last check of the
    // test relies on.
    EXPECT_EQ(api_->post(c.path, c.body(i + 1)).status / 100, 2);
  }
  // The refused registration stored nothing: its e-mail is still free.
  EXPECT_EQ(api_->post(cases[0].path, cases[0].body(1)).status, 201);
}

TEST_F(AccountLimits, PasswordHashingBeyondItsTurnsIsAnswered503WithRetryAfter) {
  // Registered before the restart, while hashing still has its usual turns. The account outlives
  // the restart and is signed in to below.
  Registered b = register_business("turns");
  restart([](app::Options& o) {
    o.limits.password_hashes_at_once = 1;
    o.limits.password_hash_wait_ms = 50;
  });
  int mails = count_mail(outbox());
  {
    // Takes the only turn until the end of this block. The service runs in the test's own process,
    // so a turn held here is one that its requests cannot get, and they give up after 50 ms.
    domain::PasswordHashingTurn held;
    Reply reg = api_->post("/api/v1/business/register", {{"businessName", "Busy"},
                                                         {"businessEmail", "shop@busy.ng"},
                                                         {"businessPhone", "0803"},
                                                         {"ownerName", "Busy"},
                                                         {"ownerEmail", "busy@busy.ng"}});
    EXPECT_EQ(reg.status, 503) << reg.raw;
    EXPECT_EQ(reg.headers.count("Retry-After"), 1u);
    EXPECT_TRUE(reg.body["message"].is_string());
    // Refusals for want of a turn do not count as wrong passwords.
    for (int i = 0; i < 5; ++i) {
      Reply signin =
          api_->post("/api/v1/auth/login", {{"email", b.email}, {"password", kStrongPassword}});
      EXPECT_EQ(signin.status, 503) << signin.raw;
    }
  }
  EXPECT_EQ(count_mail(outbox()), mails);
  login(b.email, kStrongPassword);
  // The same registration again. A 201 and not a 409 shows that the one answered with 503 stored
  // no account.
  Reply again = api_->post("/api/v1/business/register", {{"businessName", "Busy"},
                                                         {"businessEmail", "shop@busy.ng"},
                                                         {"businessPhone", "0803"},
                                                         {"ownerName", "Busy"},
                                                         {"ownerEmail", "busy@busy.ng"}});
  EXPECT_EQ(again.status, 201) << again.raw;
}

TEST_F(AccountLimits, ResetCodesAreKeptUnderTheServiceKey) {
  Registered b = register_business("keyed");
  std::string key;
  if (on_postgres()) {
    // Every instance on the database hashes with it, so it is kept there.
    auto kept = sql("SELECT value FROM service_values WHERE name = 'service_key'");
    ASSERT_EQ(kept.size(), 1u);
    key = kept[0][0].value_or("");
  } else {
    std::string key_file = dir_->path() + "/service.key";
    struct stat st {};
    ASSERT_EQ(::stat(key_file.c_str(), &st), 0);
    // The mask drops the file type bits from st_mode. 0600 means the owner can read and write the
    // key and no one else has access.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::getline(std::ifstream(key_file), key);
  }
  // 32 is also the shortest key the option accepts.
  ASSERT_GE(key.size(), 32u);
  // Reads the first unused code, so it counts on there being one at a time; with no such row it
  // gives an empty string, which matches no expected hash.
  auto stored_code_hash = [&] {
    auto rows = sql("SELECT code_hash FROM password_resets WHERE used = 0");
    return rows.empty() ? std::string() : rows[0][0].value_or("");
  };

  std::string user_id = b.owner.user.value("_id", "");
  auto request_code = [&] {
    EXPECT_EQ(api_->post("/api/v1/auth/forgot-password", {{"email", b.email}}).status, 200);
    return mail_field(latest_mail(outbox(), b.email), "Your password reset code is");
  };
  std::string code = request_code();
  std::string stored = stored_code_hash();
  // A reset code is short enough to try every value against a plain hash. With the key mixed in,
  // the table alone is not enough to do that, and the user id makes equal codes of two users hash
  // differently.
  EXPECT_NE(stored, domain::hash_secret(user_id + ":" + code)) << "an unkeyed hash";
  EXPECT_EQ(stored, domain::keyed_hash(key, user_id + ":" + code));

  // The same key after a restart: the code still works.
  restart([](app::Options&) {});
  EXPECT_EQ(api_->post("/api/v1/auth/verify-otp", {{"email", b.email}, {"otp", code}}).status, 200);

  // A key given to the service replaces the kept one; codes made under the old
  // key no longer verify.
  const std::string given = "a-service-key-from-the-environment-0123456789";
  restart([&](app::Options& o) { o.secret_key = given; });
  EXPECT_EQ(api_->post("/api/v1/auth/verify-otp", {{"email", b.email}, {"otp", code}}).status, 400);
  // A code requested under the new key verifies, so the refusal just before came from the change
  // of key and not from a service that no longer verifies codes.
  code = request_code();
  EXPECT_EQ(stored_code_hash(), domain::keyed_hash(given, user_id + ":" + code));
  EXPECT_EQ(api_->post("/api/v1/auth/verify-otp", {{"email", b.email}, {"otp", code}}).status, 200);
}

TEST(SecretKeyOption, TheEnvironmentGivesTheKeyOnlyWhenItIsLongEnough) {
  // The lambda stands in for the environment, answering one name with the key under test and the
  // others with nothing, so the result does not depend on the machine's own variables.
  auto parse = [](const std::optional<std::string>& key) {
    return app::parse_options({"--data-dir", "/d"}, [&](const char* name) {
      return std::string(name) == "MERCAVOLT_SECRET_KEY" ? key : std::nullopt;
    });
  };
  // Without a key, parsing still succeeds and leaves the option unset. The variant holds Options
  // on success and a message on failure, so 31 characters give the message and 32 are accepted
  // unchanged.
  EXPECT_FALSE(std::get<app::Options>(parse(std::nullopt)).secret_key);
  EXPECT_TRUE(std::holds_alternative<std::string>(parse(std::string(31, 'k'))));
  EXPECT_EQ(std::get<app::Options>(parse(std::string(32, 'k'))).secret_key, std::string(32, 'k'));
}

}  // namespace
}  // namespace mv::test
