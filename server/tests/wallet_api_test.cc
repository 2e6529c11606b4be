// The wallet: bank details checked and named by the lookup, withdrawals that
// never take more than is available, and their settling by super admins.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"
#include "wallet_fixture.h"

namespace mv::test {
namespace {

// Runs the wallet over HTTP, from saving bank details through withdrawing to settling, and
// compares the balances it answers with the ledger table. Money comes in through earner(): a
// referred business pays, an admin confirms the payment, and a quarter of it becomes available to
// the referrer, so a super admin has to be made first. Saving bank details asks the fake lookup,
// which SetUp connects to the service. A withdrawal lowers the available balance as soon as it is
// requested; completing it leaves the balance alone and rejecting it gives the money back.
class WalletApi : public WalletTest {
 protected:
  // The base sets the service up first; the restart then gives it the lookup's address, which is
  // only known at run time because the fake takes any free port.
  void SetUp() override {
    WalletTest::SetUp();
    restart([&](app::Options& o) {
      o.bank_lookup_url = lookup_.url();
      o.bank_lookup_secret = "lookup-secret";
    });
  }

  Reply save_bank(const Session& s, const json& body) {
    return api_->put("/api/v1/wallet/bank-details", body, s.access);
  }
  Reply withdraw(const Session& s, const json& amount) {
    json body = json::object();
    // A null amount is left out of the body, so passing nullptr tests a missing field and not a
    // null one.
    if (!amount.is_null()) body["amount"] = amount;
    return api_->post("/api/v1/wallet/withdraw", body, s.access);
  }
  int64_t stored_withdrawals() {
    // Reads the table directly, so a row that the API did not list would still be counted. COUNT
    // gives exactly one row, which makes the fixed indexes valid.
    return std::stoll(*sql("SELECT COUNT(*) FROM withdrawals")[0][0]);
  }

  // A referrer whose referred business paid `amount` (confirmed), so a
  // quarter of it is available, with bank details saved when `bank`.
  Session earner(const std::string& tag, const Session& admin, double amount, bool bank = true) {
    // The tag goes into the e-mail addresses, so each earner in a test needs a different one. The
    // referrer comes first, because the second business registers with their code.
    Registered me = register_business(tag);
    Registered shop = referred(tag + "-shop", code_of(me.owner));
    paid(admin, shop.business_id, amount);
    if (bank) {
      EXPECT_EQ(save_bank(me.owner, {{"bankCode", "058"}, {"accountNumber", kGtbAccount}}).status,
                200);
    }
    return me.owner;
  }

  // Built with the fixture, before SetUp runs, so its port is already bound when url() is read.
  FakeLookup lookup_;
};

TEST_F(WalletApi, BankDetailsAreCheckedAndNamedByTheLookup) {
  Registered ada = register_business("ada");
  EXPECT_TRUE(ada.owner.user.contains("bankDetails"));
  // The field must be present and null. The check above it is needed because looking up a missing
  // key here would also give null.
  EXPECT_TRUE(ada.owner.user["bankDetails"].is_null());
  Reply none = api_->get("/api/v1/wallet/bank-details", ada.owner.access);
  ASSERT_EQ(none.status, 200);
  EXPECT_EQ(none.body, json::object());

  struct Case {
    json body;
    int status;
    std::string message;  // empty: not checked
  };
  // The first row expects 400 although the fake would answer 404 for that bank, so the service
  // must refuse the number by itself. The last two rows do reach the lookup: its 404 is passed on
  // as 404, and its failure with 500 becomes 503.
  const std::vector<Case> refused = {
      {{{"bankCode", "057"}, {"accountNumber", kGtbAccount}},
       400,
       "This account number does not belong to Zenith Bank. Check the number and the bank."},
      {{{"bankCode", "058"}, {"accountNumber", "012345678"}},
       400,
       "The account number must be 10 digits."},
      {{{"bankCode", "999"}, {"accountNumber", kGtbAccount}}, 400, "Choose a bank from the list."},
      {{{"bankCode", "058"}, {"accountNumber", kGtbAccount}, {"accountName", "SOMEONE ELSE"}},
       400,
       ""},
      {{{"bankCode", "011"}, {"accountNumber", "0000014579"}},
       404,
       "No account with this number was found at this bank."},
      {{{"bankCode", "044"}, {"accountNumber", "0123456784"}}, 503, ""},
  };
  for (const Case& c : refused) {
    Reply r = save_bank(ada.owner, c.body);
    EXPECT_EQ(r.status, c.status) << c.body.dump() << r.raw;
    if (!c.message.empty()) {
      EXPECT_EQ(r.body.value("message", ""), c.message) << r.raw;
    }
  }
  EXPECT_EQ(sql("SELECT COUNT(*) FROM bank_details")[0][0], "0");

  // The bank name sent here is replaced by the one that belongs to code 058, and the account name
  // comes from the lookup. A bank name from the client is ignored, while an account name, as in
  // the table above, is refused.
  Reply saved = save_bank(
      ada.owner,
      {{"bankName", "Whatever Bank"}, {"bankCode", "058"}, {"accountNumber", kGtbAccount}});
  ASSERT_EQ(saved.status, 200) << saved.raw;
  const json expected = {{"bankName", "Guaranty Trust Bank"},
                         {"bankCode", "058"},
                         {"accountNumber", kGtbAccount},
                         {"accountName", "ADA OBI"}};
  for (const auto& [key, value] : expected.items()) EXPECT_EQ(saved.body[key], value) << key;
  Reply read = api_->get("/api/v1/wallet/bank-details", ada.owner.access);
  EXPECT_EQ(read.body.value("accountName", ""), "ADA OBI");
  // Signs in again because the user in the first session was read before the details were saved.
  Session again = login(ada.email, kStrongPassword);
  EXPECT_EQ(again.user["bankDetails"].value("accountNumber", ""), kGtbAccount);

  // Staff have wallets of their own, and the lookup is open to them.
  Session clerk = add_staff(ada, "clerk@ada.test", "SHOP_ATTENDANT");
  EXPECT_EQ(api_->get("/api/v1/wallet/resolve-account?accountNumber=" + std::string(kGtbAccount) +
                          "&bankCode=058",
                      clerk.access)
                .status,
            200);
  // Empty although the owner has saved details: they belong to a user, not to the business.
  EXPECT_EQ(api_->get("/api/v1/wallet/bank-details", clerk.access).body, json::object());
}

TEST_F(WalletApi, AWithdrawalIsRefusedInOrderAndRefusalsStoreNothing) {
  Session admin = super_admin("root@mercavolt.ng");
  Session rich = earner("rich", admin, 8000);             // 2,000 available
  Session nobank = earner("nobank", admin, 8000, false);  // eligible, no bank details
  Registered poor = register_business("poor");            // no paying referral
  ASSERT_EQ(save_bank(poor.owner, {{"bankCode", "058"}, {"accountNumber", kGtbAccount}}).status,
            200);

  const std::string minimum = "Minimum withdrawal is ₦1,000.";
  struct Case {
    const Session* who;
    json amount;
    int status;
    std::string message;
  };
  // The rows climb through the checks: amount, paying referral, bank details, balance. Each row
  // meets the conditions before its own, so its message shows which check stopped it. 1000.001 is
  // above the minimum but finer than one kobo, and 2000.01 is one kobo more than the 2,000
  // available.
  const std::vector<Case> cases = {
      {&rich, 500, 400, minimum},
      {&rich, nullptr, 400, minimum},
      {&rich, "x", 400, minimum},
      {&rich, 999.99, 400, minimum},
      {&rich, 1000.001, 400, minimum},
      {&poor.owner, 1000, 403, "You need at least one paying referral before you can withdraw."},
      {&nobank, 1000, 400, "Add your bank details first."},
      {&rich, 2000.01, 409, "Amount exceeds available balance."},
  };
  for (const Case& c : cases) {
    Reply r = withdraw(*c.who, c.amount);
    EXPECT_EQ(r.status, c.status) << c.amount.dump() << r.raw;
    EXPECT_EQ(r.body.value("message", ""), c.message) << c.amount.dump();
  }
  EXPECT_EQ(stored_withdrawals(), 0);
  EXPECT_EQ(balance(rich).value("availableBalance", 0.0), 2000.0);
  for (const Session* s : {&rich, &nobank, &poor.owner}) expect_balance_is_ledger(*s);

  // Taking the full 2,000 works, so the limit includes the balance itself.
  Reply ok = withdraw(rich, 2000);
  ASSERT_EQ(ok.status, 201) << ok.raw;
  EXPECT_EQ(ok.body.value("status", ""), "PENDING");
  EXPECT_EQ(ok.body.value("_id", "").size(), 24U);
  EXPECT_EQ(ok.body["bankDetails"].value("accountName", ""), "ADA OBI");
  EXPECT_TRUE(ok.body["settledAt"].is_null());
  // The default of -1 keeps a missing field from passing as a balance of zero.
  EXPECT_EQ(balance(rich).value("availableBalance", -1.0), 0.0);
  expect_balance_is_ledger(rich);
}

TEST_F(WalletApi, ConcurrentWithdrawalsNeverTakeMoreThanIsAvailable) {
  Session admin = super_admin("root@mercavolt.ng");
  Session me = earner("busy", admin, 12000);  // 3,000 available: three of 1,000
  constexpr int kRequests = 20;
  // Threads only count outcomes, in atomics because they finish at the same time; the expectations
  // run after the joins. The third counter catches any other answer, such as a server error under
  // load.
  std::atomic<int> created{0};
  std::atomic<int> refused{0};
  std::atomic<int> other{0};
  std::vector<std::thread> threads;
  threads.reserve(kRequests);
  for (int i = 0; i < kRequests; ++i) {
    threads.emplace_back([&] {
      // Each thread has its own client, so the requests can overlap and do not wait for one shared
      // connection.
      Client client(port_);
      Reply r = client.post("/api/v1/wallet/withdraw", {{"amount", 1000}}, me.access);
      if (r.status == 201) {
        ++created;
      } else if (r.status == 409 &&
                 r.body.value("message", "") == "Amount exceeds available balance.") {
        ++refused;
      } else {
        ++other;
      }
    });
  }
  // The threads use this test's variables by reference, so they must end before the counters are
  // read and before the test returns.
  for (auto& t : threads) t.join();
  // 3 × 1,000 uses up the 3,000, so the other 17 must be refused. A fourth success would mean that
  // two requests had spent the same money.
  EXPECT_EQ(created.load(), 3);
  EXPECT_EQ(refused.load(), kRequests - 3);
  EXPECT_EQ(other.load(), 0);
  EXPECT_EQ(balance(me).value("availableBalance", -1.0), 0.0);
  expect_balance_is_ledger(me);
  EXPECT_EQ(api_->get("/api/v1/wallet/withdrawals", me.access).body["data"].size(), 3U);
}

TEST_F(WalletApi, SuperAdminsSettleOthersWithdrawalsOnce) {
  Session admin = super_admin("root@mercavolt.ng");
  Session ada = earner("ada", admin, 16000);  // 4,000 available
  Session bob = earner("bob", admin, 8000);
  // The admin's own code brings a paying business too.
  Registered mine = referred("mine", code_of(admin));
  paid(admin, mine.business_id, 8000);
  ASSERT_EQ(save_bank(admin, {{"bankCode", "058"}, {"accountNumber", kGtbAccount}}).status, 200);

  std::vector<std::string> ids;
  for (double amount : {1000.0, 2500.0}) {
    // The clock moves before each request, so the withdrawals get different times and the lists
    // below have a fixed order.
    clock_.advance_ms(1000);
    Reply r = withdraw(ada, amount);
    ASSERT_EQ(r.status, 201) << r.raw;
    ids.push_back(r.body.value("_id", ""));
  }
  // 4,000 - 1,000 - 2,500 leaves 500 while both are still pending.
  EXPECT_EQ(balance(ada).value("availableBalance", -1.0), 500.0);
  clock_.advance_ms(1000);
  Reply own = withdraw(admin, 1000);
  ASSERT_EQ(own.status, 201) << own.raw;

  Reply pending = api_->get("/api/v1/admin/withdrawals?status=PENDING", admin.access);
  ASSERT_EQ(pending.status, 200);
  ASSERT_EQ(pending.body["data"].size(), 3U);
  // Three are pending, and ada's 2,500 was the second one made, so it is in the middle whether the
  // list starts with the oldest or the newest.
  EXPECT_EQ(pending.body["data"][1].value("userEmail", ""), "owner-ada@example.ng");
  EXPECT_EQ(pending.body["data"][1].value("amount", 0.0), 2500.0);

  // Nobody else reaches ada's withdrawals, not even their ids.
  for (const char* action : {"complete", "reject"}) {
    EXPECT_EQ(
        api_->post("/api/v1/admin/withdrawals/" + ids[0] + "/" + action, json::object(), bob.access)
            .status,
        403);
  }
  EXPECT_TRUE(api_->get("/api/v1/wallet/withdrawals", bob.access).body["data"].empty());
  // A well-formed id that belongs to no withdrawal answers 404 to a super admin, while bob got 403
  // even for an id that exists.
  EXPECT_EQ(api_->post("/api/v1/admin/withdrawals/0123456789abcdef01234567/complete",
                       json::object(), admin.access)
                .status,
            404);

  Reply done =
      api_->post("/api/v1/admin/withdrawals/" + ids[0] + "/complete", json::object(), admin.access);
  ASSERT_EQ(done.status, 200) << done.raw;
  EXPECT_EQ(done.body.value("status", ""), "COMPLETED");
  EXPECT_FALSE(done.body["settledAt"].is_null());
  // Still 500: the money left the available balance with the request, so completing must not take
  // it a second time.
  EXPECT_EQ(balance(ada).value("availableBalance", -1.0), 500.0);
  expect_balance_is_ledger(ada);

  Reply back = api_->post("/api/v1/admin/withdrawals/" + ids[1] + "/reject",
                          {{"reason", "Account closed"}}, admin.access);
  ASSERT_EQ(back.status, 200) << back.raw;
  EXPECT_EQ(back.body.value("status", ""), "REJECTED");
  // 500 + 2,500: the rejected amount is available again.
  EXPECT_EQ(balance(ada).value("availableBalance", -1.0), 3000.0);
  expect_balance_is_ledger(ada);

  // Tries both actions on both withdrawals. Neither repeating a decision nor reversing it may
  // work, or a rejected amount could be given back twice.
  for (const std::string& id : ids) {
    for (const char* action : {"complete", "reject"}) {
      Reply r = api_->post("/api/v1/admin/withdrawals/" + id + "/" + action, json::object(),
                           admin.access);
      EXPECT_EQ(r.status, 409) << action;
      EXPECT_EQ(r.body.value("message", ""), "This withdrawal is already settled.");
    }
  }
  expect_balance_is_ledger(ada);

  // This withdrawal is still pending, so the 403 comes from whose it is and not from its state.
  // The admin needed a referral and bank details of their own to get this far.
  Reply self = api_->post("/api/v1/admin/withdrawals/" + own.body.value("_id", "") + "/complete",
                          json::object(), admin.access);
  EXPECT_EQ(self.status, 403);
  EXPECT_EQ(self.body.value("message", ""), "You cannot settle your own withdrawal.");
  expect_balance_is_ledger(admin);

  Reply listed = api_->get("/api/v1/wallet/withdrawals", ada.access);
  ASSERT_EQ(listed.body["data"].size(), 2U);
  // Newest first: the rejected 2,500 was requested after the completed 1,000.
  EXPECT_EQ(listed.body["data"][0].value("status", ""), "REJECTED");
  EXPECT_EQ(listed.body["data"][1].value("status", ""), "COMPLETED");

  // The ledger only ever grows.
  EXPECT_ANY_THROW(sql("UPDATE wallet_entries SET amount_kobo = 0"));
  // The database itself refuses changes to existing entries, so a correction such as a rejected
  // withdrawal has to be a new entry. The balance check that follows shows that the failed
  // statements left nothing changed.
  EXPECT_ANY_THROW(sql("DELETE FROM wallet_entries"));
  expect_balance_is_ledger(ada);
}

}  // namespace
}  // namespace mv::test
