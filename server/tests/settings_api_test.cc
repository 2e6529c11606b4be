// Business settings: the branding of /business/update-profile, payment methods
// with their one default, the Nigerian bank list with its check digit, and the
// account-name lookup through a provider the test runs on loopback.
#include <httplib.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "features/wallet/banks.h"
#include "test_support.h"

namespace mv::test {
namespace {

// A valid Guaranty Trust Bank (058) account number by its check digit.
constexpr const char* kGtbAccount = "0123456785";

// Exercises the settings routes over HTTP: profile changes, payment methods, the bank list and the
// account-name lookup. Tests register their own business, change something through the API and
// then list it again, so a refusal is judged by the stored state as well as by the status code.
// The helpers cover payment methods: tag builds a valid body, add_method stores it and returns its
// id, and defaults picks the default ids out of a listing. Lookup tests restart the service with a
// provider address before they register the business.
class SettingsApi : public ServiceTest {
 protected:
  // Returns the body itself, as the profile is not wrapped in data the way the payment methods
  // are. The status is not checked, so a failed read shows up in the caller's comparison.
  json profile(const std::string& token) {
    return api_->get("/api/v1/business/profile", token).body;
  }
  json methods(const std::string& token) {
    return api_->get("/api/v1/business-payment-methods", token).body["data"];
  }
  std::string add_method(const std::string& token, const json& body) {
    Reply r = api_->post("/api/v1/business-payment-methods", body, token);
    EXPECT_EQ(r.status, 201) << r.raw;
    return r.body["data"].value("_id", "");
  }
  static json tag(const std::string& app, const std::string& name) {
    return {{"type", "tag_payment"},
            {"currency", "NGN"},
            {"fields", {{"appName", app}, {"tagName", name}}}};
  }
  // Returns every id marked as default instead of the first one found, so that none or two show up
  // as a wrong list.
  static std::vector<std::string> defaults(const json& list) {
    std::vector<std::string> ids;
    for (const auto& m : list) {
      if (m.value("isDefault", false)) ids.push_back(m.value("_id", ""));
    }
    return ids;
  }
};

// The digits of bank code and serial are weighted 3, 7, 3 in turn, and the check digit brings the
// sum up to a multiple of ten. Serial 000001457 at 011 sums to 81, so the digit is 9. For
// 012345678 the sum is 215 at bank 058, giving 5, and 212 at 057, giving 8. All zeros at 033 sum
// to 30, which must give 0 and not 10.
TEST(NubanCheckDigit, TiesTheNumberToItsBank) {
  struct Case {
    const char* bank;
    const char* number;
    bool valid;
  };
  const std::vector<Case> table = {
      // The worked example of the NUBAN scheme: serial 000001457 at bank 011.
      {"011", "0000014579", true},
      {"011", "0000014578", false},
      {"058", kGtbAccount, true},
      // The same digits at another bank: the bank code is part of the sum.
      {"057", kGtbAccount, false},
      {"044", kGtbAccount, false},
      {"044", "0123456784", true},
      {"057", "0123456788", true},
      {"033", "0000000000", true},
      {"033", "0000000001", false},
      // Not ten digits, or not a three-digit code.
      {"058", "012345678", false},
      {"058", "01234567890", false},
      {"058", "012345678a", false},
      {"58", kGtbAccount, false},
  };
  for (const auto& c : table) {
    EXPECT_EQ(domain::nuban_matches(c.bank, c.number), c.valid) << c.bank << " " << c.number;
  }
}

TEST_F(SettingsApi, UpdateProfileChangesOnlyTheMembersSent) {
  auto biz = register_business("brand");
  const std::string& token = biz.owner.access;
  json all = {{"website", "https://shop.ng"},
              {"contactEmail", "hello@shop.ng"},
              {"contactPhone", "0803 000 0000"},
              {"logo", "/api/v1/upload/image/abc.png"},
              {"ownerSignature", "/api/v1/upload/image/def.png"},
              {"brandColors", {"#112233", "#445566", "#778899"}}};
  Reply r = api_->patch("/api/v1/business/update-profile", all, token);
  ASSERT_EQ(r.status, 200) << r.raw;
  // Reads the profile back for each member, so the check covers what was stored and not what the
  // PATCH echoed.
  for (const auto& [key, value] : all.items()) EXPECT_EQ(profile(token)[key], value) << key;

  // One member at a time: the others stay as they were.
  const std::vector<json> partial = {
      {{"website", "https://new.ng"}},
      {{"logo", ""}},
      {{"brandColors", {"#000000", "#FFFFFF", "#abcdef"}}},
  };
  // An empty logo is a value that clears the old one, not a member left out. Since the changes add
  // up from round to round, each round takes its own copy of the profile before comparing.
  for (const auto& change : partial) {
    json before = profile(token);
    ASSERT_EQ(api_->patch("/api/v1/business/update-profile", change, token).status, 200)
        << change.dump();
    json after = profile(token);
    for (const auto& [key, value] : all.items()) {
      EXPECT_EQ(after[key], change.contains(key) ? change[key] : before[key])
          << change.dump() << " " << key;
    }
  }
  EXPECT_EQ(profile(token)["name"], profile(token)["businessName"]);
}

TEST_F(SettingsApi, UpdateProfileRefusesWhatItDoesNotKnowAndChangesNothing) {
  auto biz = register_business("refuse");
  const std::string& token = biz.owner.access;
  json before = profile(token);
  // Each message is searched for in the reply, so the start of it is enough. The first body pairs
  // an acceptable website with a refused businessName; the website must not be stored either,
  // which the comparison after the loop shows.
  const std::vector<std::pair<json, std::string>> table = {
      {{{"website", "x"}, {"businessName", "Hijack"}}, "businessName is not an accepted field"},
      {json::object(), "at least one field must be given"},
      {{{"brandColors", {"#112233", "#445566"}}}, "brandColors must be a list of three colours"},
      {{{"brandColors", {"#112233", "#445566", "red"}}}, "brandColors must be a list"},
      {{{"brandColors", "#112233"}}, "brandColors must be a list"},
      {{{"contactEmail", "not-an-address"}}, "contactEmail"},
      {{{"logo", 5}}, "logo must be a string"},
      {{{"website", std::string(201, 'w')}}, "website must be at most"},
  };
  for (const auto& [body, message] : table) {
    Reply r = api_->patch("/api/v1/business/update-profile", body, token);
    EXPECT_EQ(r.status, 400) << body.dump();
    EXPECT_NE(r.raw.find(message), std::string::npos) << body.dump() << " " << r.raw;
  }
  EXPECT_EQ(profile(token), before);
}

TEST_F(SettingsApi, OnlyOwnersChangeSettingsAndPaymentMethods) {
  auto biz = register_business("rights");
  // The id belongs to a real method of this business, so the 403s below come from the caller's
  // role and not from a missing target.
  std::string own_method = add_method(biz.owner.access, tag("Opay", "shop"));
  // A manager holding every staff right still is not an owner.
  Session manager = add_staff(biz, "manager@settings.ng", "BRANCH_MANAGER",
                              {{"manage_staff", true}, {"view_staff", true}});
  Session attendant = add_staff(biz, "attendant@settings.ng", "SHOP_ATTENDANT");
  struct Case {
    const char* method;
    std::string path;
    std::optional<json> body;
  };
  const std::vector<Case> table = {
      {"PATCH", "/api/v1/business/update-profile", json{{"website", "x"}}},
      {"GET", "/api/v1/business-payment-methods", std::nullopt},
      {"POST", "/api/v1/business-payment-methods", tag("Opay", "x")},
      {"PATCH", "/api/v1/business-payment-methods/" + own_method, json{{"isDefault", true}}},
      {"DELETE", "/api/v1/business-payment-methods/" + own_method, std::nullopt},
  };
  for (const auto& c : table) {
    // Both staff members are known but not allowed, hence 403. The same request without a token is
    // answered 401.
    for (const auto* token : {&manager.access, &attendant.access}) {
      EXPECT_EQ(api_->send(c.method, c.path, c.body, *token).status, 403) << c.method << c.path;
    }
    EXPECT_EQ(api_->send(c.method, c.path, c.body).status, 401) << c.method << c.path;
  }
  // Still one method and an empty website: none of the refused calls wrote anything.
  EXPECT_EQ(methods(biz.owner.access).size(), 1U);
  EXPECT_EQ(profile(biz.owner.access)["website"], "");
  // Every member reads the bank list.
  EXPECT_EQ(api_->get("/api/v1/wallet/banks", attendant.access).status, 200);
  // Every member has a wallet of their own, so the account-name lookup is open
  // to them too (here none is configured).
  Reply lookup = api_->get("/api/v1/wallet/resolve-account?accountNumber=0123456785&bankCode=058",
                           attendant.access);
  // 503 instead of 403 shows that the attendant got past the rights check and was stopped only by
  // the absent provider.
  EXPECT_EQ(lookup.status, 503) << lookup.raw;
  EXPECT_EQ(
      api_->get("/api/v1/wallet/resolve-account?accountNumber=0123456785&bankCode=058").status,
      401);
}

TEST_F(SettingsApi, AnotherBusinesssPaymentMethodIsNotFound) {
  auto mine = register_business("mine");
  auto theirs = register_business("theirs");
  std::string id = add_method(theirs.owner.access, tag("Opay", "theirs"));
  // The answer is 404 and not 403, so the caller does not learn that the id exists in another
  // business.
  EXPECT_EQ(api_->patch("/api/v1/business-payment-methods/" + id, {{"isDefault", true}},
                        mine.owner.access)
                .status,
            404);
  EXPECT_EQ(api_->del("/api/v1/business-payment-methods/" + id, mine.owner.access).status, 404);
  EXPECT_TRUE(methods(mine.owner.access).empty());
  ASSERT_EQ(methods(theirs.owner.access).size(), 1U);
}

TEST_F(SettingsApi, EachKindKeepsItsOwnDetails) {
  auto biz = register_business("kinds");
  const std::string& token = biz.owner.access;
  // The bank name the client sends is dropped for the one that belongs to the code, so 058 is
  // listed as Guaranty Trust Bank. The other kinds keep their fields as sent, and a custom method
  // may have none.
  struct Case {
    json body;
    json fields;  // as listed back
  };
  const std::vector<Case> table = {
      {{{"type", "nigerian_bank"},
        {"currency", "ngn"},
        {"fields",
         {{"bankCode", "058"},
          {"bankName", "whatever the client showed"},
          {"accountNumber", kGtbAccount},
          {"accountName", "ADA OBI"}}}},
       {{"bankCode", "058"},
        {"bankName", "Guaranty Trust Bank"},
        {"accountNumber", kGtbAccount},
        {"accountName", "ADA OBI"}}},
      {{{"type", "international_bank"},
        {"currency", "USD"},
        {"fields",
         {{"bankName", "Barclays"}, {"accountName", "Ada Obi"}, {"swiftCode", "BARCGB22"}}}},
       {{"bankName", "Barclays"}, {"accountName", "Ada Obi"}, {"swiftCode", "BARCGB22"}}},
      {tag("Moniepoint", "adashop"), {{"appName", "Moniepoint"}, {"tagName", "adashop"}}},
      {{{"type", "wallet"}, {"currency", "USDT"}, {"fields", {{"walletAddress", "TXyz"}}}},
       {{"walletAddress", "TXyz"}}},
      {{{"type", "custom"}, {"currency", ""}, {"fields", json::object()}}, json::object()},
  };
  for (const auto& c : table) add_method(token, c.body);
  json list = methods(token);
  // An ASSERT, because the loop indexes both lists. It also relies on methods being listed in the
  // order they were added.
  ASSERT_EQ(list.size(), table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(list[i]["type"], table[i].body["type"]);
    EXPECT_EQ(list[i]["fields"], table[i].fields) << i;
  }
  // The currency was sent as "ngn" and is stored in capitals. An empty one, as on the custom
  // method, stays empty.
  EXPECT_EQ(list[0]["currency"], "NGN");
  EXPECT_EQ(list[0]["label"], "Nigerian Bank");
  EXPECT_EQ(list[4]["currency"], "");
}

TEST_F(SettingsApi, APaymentMethodThatDoesNotFitItsKindIsRefusedAndNothingKept) {
  auto biz = register_business("badkinds");
  const std::string& token = biz.owner.access;
  auto ng = [](const json& fields) {
    return json{{"type", "nigerian_bank"}, {"currency", "NGN"}, {"fields", fields}};
  };
  // The first number ends in 5, the check digit for bank 058, while 057 would need 8. Unknown
  // members are refused both beside fields and inside it, and the message gives the path, as in
  // fields.iban.
  const std::vector<std::pair<json, std::string>> table = {
      {ng({{"bankCode", "057"}, {"accountNumber", kGtbAccount}}), "does not belong to Zenith Bank"},
      {ng({{"bankCode", "999"}, {"accountNumber", kGtbAccount}}), "Choose a bank from the list."},
      {ng({{"bankCode", "058"}, {"accountNumber", "12345"}}), "must be 10 digits"},
      {ng({{"bankCode", "058"}}), "fields.accountNumber is required"},
      {ng({{"bankCode", "058"}, {"accountNumber", kGtbAccount}, {"iban", "GB1"}}),
       "fields.iban is not an accepted field"},
      {{{"type", "tag_payment"}, {"fields", {{"appName", "Opay"}}}}, "fields.tagName is required"},
      {{{"type", "tag_payment"}, {"fields", {{"appName", "Opay"}, {"tagName", 7}}}},
       "fields.tagName must be a string"},
      {{{"type", "wallet"}, {"fields", "TXyz"}}, "fields must be an object"},
      {{{"type", "paypal"}, {"fields", json::object()}}, "type"},
      {{{"type", "custom"}, {"currency", "N G N"}}, "currency must be a code"},
      {{{"type", "custom"}, {"isDefault", "yes"}}, "isDefault"},
      {{{"type", "custom"}, {"owner", "x"}}, "owner is not an accepted field"},
  };
  for (const auto& [body, message] : table) {
    Reply r = api_->post("/api/v1/business-payment-methods", body, token);
    EXPECT_EQ(r.status, 400) << body.dump();
    EXPECT_NE(r.raw.find(message), std::string::npos) << body.dump() << " " << r.raw;
  }
  EXPECT_TRUE(methods(token).empty());
  // A real method is needed here so that the 400s come from the change itself. A method can be
  // made the default but not unmarked, which would leave none; its currency cannot be changed, and
  // an empty change is refused.
  std::string id = add_method(token, tag("Opay", "x"));
  for (const json& change :
       {json{{"isDefault", false}}, json{{"currency", "USD"}}, json::object()}) {
    EXPECT_EQ(api_->patch("/api/v1/business-payment-methods/" + id, change, token).status, 400)
        << change.dump();
  }
}

TEST_F(SettingsApi, ThereIsAlwaysExactlyOneDefault) {
  auto biz = register_business("defaults");
  const std::string& token = biz.owner.access;
  // The first method is the default even when not asked for.
  std::string a = add_method(token, tag("Opay", "a"));
  // The first method becomes the default although tag sends no isDefault. Adding b the same way
  // leaves a in place.
  EXPECT_EQ(defaults(methods(token)), std::vector<std::string>{a});
  std::string b = add_method(token, tag("Opay", "b"));
  EXPECT_EQ(defaults(methods(token)), std::vector<std::string>{a});
  json with_default = tag("Opay", "c");
  with_default["isDefault"] = true;
  // Asking for the default while adding takes it away from a in the same request, so there are not
  // two.
  std::string c = add_method(token, with_default);
  EXPECT_EQ(defaults(methods(token)), std::vector<std::string>{c});
  ASSERT_EQ(
      api_->patch("/api/v1/business-payment-methods/" + b, {{"isDefault", true}}, token).status,
      200);
  EXPECT_EQ(defaults(methods(token)), std::vector<std::string>{b});
  // Removing the default hands it to the oldest one left.
  ASSERT_EQ(api_->del("/api/v1/business-payment-methods/" + b, token).status, 200);
  // With b gone, a and c are left, and a was added first. That c was the default before b does not
  // count.
  EXPECT_EQ(defaults(methods(token)), std::vector<std::string>{a});
  ASSERT_EQ(api_->del("/api/v1/business-payment-methods/" + c, token).status, 200);
  // Removing a method that is not the default leaves the default where it was.
  EXPECT_EQ(defaults(methods(token)), std::vector<std::string>{a});
}

TEST_F(SettingsApi, TwoConcurrentMarkDefaultsLeaveOneDefault) {
  auto biz = register_business("race");
  const std::string& token = biz.owner.access;
  std::vector<std::string> ids;
  for (const char* name : {"a", "b", "c", "d"}) ids.push_back(add_method(token, tag("Opay", name)));
  for (int round = 0; round < 10; ++round) {
    std::vector<std::thread> threads;
    std::atomic<int> succeeded{0};
    for (int t = 0; t < 2; ++t) {
      // The two picks are two places apart, so they differ: round 0 takes b and d, round 1 takes c
      // and a, and so on in turn. The current default always comes from the other pair, so both
      // requests have a default to move.
      const std::string id = ids[static_cast<size_t>((round + t * 2 + 1) % 4)];
      threads.emplace_back([&, id] {
        // Each thread uses its own client, so the two requests do not go through the shared api_.
        Client client(port_);
        Reply r =
            client.patch("/api/v1/business-payment-methods/" + id, {{"isDefault", true}}, token);
        if (r.status == 200) ++succeeded;
      });
    }
    // Joining comes before anything is read, and also before succeeded, which the threads hold by
    // reference, goes out of scope.
    for (auto& t : threads) t.join();
    // Both requests must be answered 200; losing the race is not an error. Which one ends up as
    // the default is left open, so the next check only counts the defaults.
    EXPECT_EQ(succeeded.load(), 2) << "round " << round;
    EXPECT_EQ(defaults(methods(token)).size(), 1U) << "round " << round;
  }
}

TEST_F(SettingsApi, BanksAreListedWithTheirCodes) {
  auto biz = register_business("banks");
  Reply r = api_->get("/api/v1/wallet/banks", biz.owner.access);
  ASSERT_EQ(r.status, 200);
  // This route answers with a bare list, without the data member that the payment methods have.
  ASSERT_TRUE(r.body.is_array());
  std::set<std::string> codes;
  for (const auto& b : r.body) {
    std::string code = b.value("code", "");
    EXPECT_EQ(code.size(), 3U) << b.dump();
    // insert reports false for a code already in the set, so a bank listed twice is named in the
    // failure.
    EXPECT_TRUE(codes.insert(code).second) << "twice: " << code;
    EXPECT_FALSE(b.value("name", "").empty());
  }
  // Searches the raw text, so code must come before name and no spaces may stand between them.
  EXPECT_NE(r.raw.find(R"({"code":"058","name":"Guaranty Trust Bank"})"), std::string::npos);
  EXPECT_NE(r.raw.find(R"({"code":"011","name":"First Bank of Nigeria"})"), std::string::npos);
}

// A lookup provider on loopback that knows one account and records what it
// was asked.
class FakeProvider {
 public:
  // The handler is registered and the port bound before the thread starts, so url() is usable as
  // soon as the constructor returns.
  FakeProvider() {
    server_.Get("/lookup/resolve", [this](const httplib::Request& req, httplib::Response& res) {
      {
        // The server runs this handler on its own threads while the test reads the calls, hence
        // the lock. Its block ends before the reply is built.
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before the answer is chosen, so lookups that end in 404 or 500 count too. An
        // entry reads like "058/0123456785 Bearer provider-secret".
        calls_.push_back(req.get_param_value("bank_code") + "/" +
                         req.get_param_value("account_number") + " " +
                         req.get_header_value("Authorization"));
      }
      if (req.get_param_value("account_number") == kGtbAccount &&
          req.get_param_value("bank_code") == "058") {
        res.set_content(R"({"status":true,"data":{"account_name":"ADA OBI"}})", "application/json");
      } else if (req.get_param_value("account_number") == "0123456784") {
        // This number carries the right check digit for bank 044, so it passes the service's own
        // check and gets as far as this failure.
        res.status = 500;
      } else {
        res.status = 404;
        res.set_content(R"({"message":"not found"})", "application/json");
      }
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~FakeProvider() {
    // The order matters: the thread stays in listen_after_bind until the server is stopped, so
    // joining first would wait for good. Destroying a thread that was not joined would end the
    // program.
    server_.stop();
    thread_.join();
  }
  // Gives the base address only. The service adds /resolve itself, which makes up the path the
  // handler is registered under.
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/lookup"; }
  std::vector<std::string> calls() {
    // Returns a copy taken under the lock, so the caller can look through it while further
    // requests arrive.
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  // Guards calls_, which the server's threads write and the test reads.
  std::mutex mutex_;
  std::vector<std::string> calls_;
};

TEST_F(SettingsApi, WithoutAProviderAccountNamesAreNotLookedUp) {
  auto biz = register_business("nolookup");
  Reply r = api_->get(
      "/api/v1/wallet/resolve-account?accountNumber=" + std::string(kGtbAccount) + "&bankCode=058",
      biz.owner.access);
  // Number and bank fit together, so the 503 is about the missing provider and not about the
  // input.
  EXPECT_EQ(r.status, 503);
  EXPECT_EQ(r.body["message"], "Account name lookup is not configured.");
}

TEST_F(SettingsApi, AccountNamesComeFromTheProviderAfterTheLocalCheck) {
  FakeProvider provider;
  // The options are read when the service starts, so the provider has to exist first: its port is
  // chosen in its constructor.
  restart([&](app::Options& o) {
    o.bank_lookup_url = provider.url();
    o.bank_lookup_secret = "provider-secret";
  });
  auto biz = register_business("lookup");
  auto resolve = [&](const std::string& number, const std::string& bank) {
    // Number and bank go into the query unescaped, which is fine for the digits used here but not
    // for arbitrary text.
    return api_->get("/api/v1/wallet/resolve-account?accountNumber=" + number + "&bankCode=" + bank,
                     biz.owner.access);
  };
  Reply found = resolve(kGtbAccount, "058");
  ASSERT_EQ(found.status, 200) << found.raw;
  EXPECT_EQ(found.body["account_name"], "ADA OBI");
  ASSERT_EQ(provider.calls().size(), 1U);
  // Bank, number and secret must all arrive unchanged, the secret as a bearer token.
  EXPECT_EQ(provider.calls()[0], std::string("058/") + kGtbAccount + " Bearer provider-secret");

  // Refused here, before the provider is asked.
  struct Case {
    std::string number, bank;
    int status;
  };
  // In turn: a check digit that does not fit bank 057, nine digits instead of ten, a code that is
  // not in the list, and nothing at all.
  for (const Case& c : std::vector<Case>{{kGtbAccount, "057", 400},
                                         {"012345678", "058", 400},
                                         {kGtbAccount, "999", 400},
                                         {"", "", 400}}) {
    EXPECT_EQ(resolve(c.number, c.bank).status, c.status) << c.number << " " << c.bank;
  }
  // Still the one call from the successful lookup, so none of the four refusals reached the
  // provider.
  EXPECT_EQ(provider.calls().size(), 1U);

  // The provider does not know the account, or fails.
  EXPECT_EQ(resolve("0000014579", "011").status, 404);
  Reply failed = resolve("0123456784", "044");
  EXPECT_EQ(failed.status, 503);
  // The provider's failure must not carry the secret into the reply the client sees.
  EXPECT_EQ(failed.raw.find("provider-secret"), std::string::npos);
  // One call for the name found, one for the unknown account and one for the failure, so the
  // failed lookup was not tried again.
  EXPECT_EQ(provider.calls().size(), 3U);
}

TEST_F(SettingsApi, AProviderThatCannotBeReachedAnswers503) {
  int closed_port = 0;
  {
    httplib::Server probe;
    // The system picks a free port, and the probe never starts serving on it, so a lookup sent
    // there gets no answer.
    closed_port = probe.bind_to_any_port("127.0.0.1");
  }
  restart([&](app::Options& o) {
    o.bank_lookup_url = "http://127.0.0.1:" + std::to_string(closed_port);
    o.bank_lookup_secret = "s";
  });
  auto biz = register_business("down");
  Reply r = api_->get(
      "/api/v1/wallet/resolve-account?accountNumber=" + std::string(kGtbAccount) + "&bankCode=058",
      biz.owner.access);
  // To the client, a provider that cannot be reached looks the same as one that answers 500: both
  // give 503.
  EXPECT_EQ(r.status, 503) << r.raw;
}

}  // namespace
}  // namespace mv::test
