// Two service instances on one PostgreSQL database behave as one service:
// a session opened on one is good on the other, the same Idempotency-Key sent
// to both at once stores one sale, and under a load of sales spread across
// both — with one of them killed halfway — every sale is stored once, invoice
// numbers run without gaps and the stock adds up; the limits on wrong
// passwords, registrations and reset requests hold for both together. Runs
// where a PostgreSQL server is given (MV_TEST_DATABASE_URL), as `make test`
// does.
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "domain/crypto.h"
#include "domain/deps.h"
#include "spawned_service.h"
#include "test_support.h"

namespace mv::test {
namespace {

class SeveralInstances : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!on_postgres()) GTEST_SKIP() << "needs a PostgreSQL server: set MV_TEST_DATABASE_URL";
    db_ = std::make_unique<TestDatabase>();
    // Both instances write mail into one folder, as instances sharing a
    // mail folder on the network would.
    for (auto& instance : instances_) {
      instance = spawn_service({"--data-dir", (dir_.path() + "/" + std::to_string(count_++)),
                                "--database-url", db_->url(), "--outbox-dir",
                                dir_.path() + "/outbox", "--upload-dir", dir_.path() + "/uploads"});
    }
    Client a(instances_[0].port);
    Reply reg = a.post("/api/v1/business/register", {{"businessName", "Two Tills"},
                                                     {"businessEmail", "shop@twotills.ng"},
                                                     {"businessPhone", "1"},
                                                     {"ownerName", "Owner"},
                                                     {"ownerEmail", "owner@twotills.ng"}});
    ASSERT_EQ(reg.status, 201) << reg.raw;
    branch_ = reg.body["data"]["branch"]["_id"];
    std::string pwd =
        mail_field(latest_mail(dir_.path() + "/outbox", "owner@twotills.ng"), "Temporary password");
    // Signed in on one instance, the password changed on the other.
    Client b(instances_[1].port);
    Reply in = b.post("/api/v1/auth/login", {{"email", "owner@twotills.ng"}, {"password", pwd}});
    ASSERT_EQ(in.status, 200) << in.raw;
    token_ = in.body["data"]["accessToken"];
    ASSERT_EQ(
        a.post("/api/v1/users/change-password", {{"newPassword", kStrongPassword}}, token_).status,
        200);
    Reply item = b.post("/api/v1/inventory",
                        {{"name", "Rice"},
                         {"branchId", branch_},
                         {"totalQuantity", kStock},
                         {"sellingPricePerPiece", 500}},
                        token_);
    ASSERT_EQ(item.status, 201) << item.raw;
    item_ = item.body["data"]["_id"];
  }

  void TearDown() override {
    for (auto& instance : instances_) stop_service(instance);
  }

  json sale_body() const {
    return cash_sale(branch_, json::array({{{"itemId", item_},
                                            {"quantity", 1},
                                            {"packageType", "piece"},
                                            {"sellingPrice", 500},
                                            {"discount", 0}}}));
  }

  Reply sell(int port, const std::string& key) {
    Client c(port);
    return c.send("POST", "/api/v1/sales", sale_body(), token_, {{"Idempotency-Key", key}});
  }

  json read(const std::string& path) {
    Client a(instances_[0].port);
    Reply r = a.get(path, token_);
    EXPECT_EQ(r.status, 200) << r.raw;
    return r.body;
  }

  static constexpr int kStock = 10000;
  TempDir dir_;
  int count_ = 0;
  std::unique_ptr<TestDatabase> db_;
  RunningService instances_[2];
  std::string branch_;
  std::string item_;
  std::string token_;
};

TEST_F(SeveralInstances, OneKeySentToBothAtOnceStoresOneSaleAndBothAnswerWithIt) {
  constexpr int kKeys = 20;
  for (int k = 0; k < kKeys; ++k) {
    std::string key = "both-" + std::to_string(k);
    Reply answers[2];
    std::atomic<int> ready{0};
    std::thread senders[2];
    for (int i = 0; i < 2; ++i) {
      senders[i] = std::thread([&, i] {
        ++ready;
        while (ready < 2) {
        }
        answers[i] = sell(instances_[i].port, key);
      });
    }
    for (auto& t : senders) t.join();
    ASSERT_EQ(answers[0].status, 201) << answers[0].raw;
    ASSERT_EQ(answers[1].status, 201) << answers[1].raw;
    EXPECT_EQ(answers[0].body["data"]["_id"], answers[1].body["data"]["_id"]) << key;
  }
  EXPECT_EQ(read("/api/v1/sales")["meta"]["total"], kKeys);
  EXPECT_EQ(read("/api/v1/inventory/" + item_ + "/details")["data"]["totalQuantity"],
            kStock - kKeys);
}

TEST_F(SeveralInstances, EverySaleIsStoredOnceWhenOneInstanceIsKilledUnderLoad) {
  constexpr int kClients = 20;
  constexpr int kEach = 100;
  std::atomic<int> acknowledged{0};
  std::atomic<bool> b_killed{false};
  std::mutex mutex;
  std::set<std::string> acknowledged_ids;
  std::vector<std::thread> clients;
  clients.reserve(kClients);
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      for (int n = 0; n < kEach; ++n) {
        std::string key = "load-" + std::to_string(c) + "-" + std::to_string(n);
        // Half the tills talk to each instance; a till whose instance stops
        // answering sends the same sale, under the same key, to the other.
        int port = instances_[(c + n) % 2].port;
        Reply r = sell(port, key);
        while (r.status != 201) {
          ASSERT_TRUE(r.status == 0 || r.status >= 500) << r.status << " " << r.raw;
          ASSERT_TRUE(b_killed || r.status >= 500) << "an instance stopped answering: " << r.raw;
          r = sell(instances_[0].port, key);
        }
        ++acknowledged;
        std::lock_guard lock(mutex);
        acknowledged_ids.insert(r.body["data"]["_id"].get<std::string>());
      }
    });
  }
  while (acknowledged < kClients * kEach / 3)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  b_killed = true;
  kill(instances_[1].pid, SIGKILL);
  for (auto& t : clients) t.join();
  ASSERT_EQ(acknowledged, kClients * kEach);
  EXPECT_EQ(acknowledged_ids.size(), static_cast<size_t>(kClients * kEach));

  json all = read("/api/v1/sales?limit=100&page=1");
  EXPECT_EQ(all["meta"]["total"], kClients * kEach);
  std::set<std::string> invoices;
  std::set<std::string> stored_ids;
  int pages = (kClients * kEach + 99) / 100;
  for (int page = 1; page <= pages; ++page) {
    json list = read("/api/v1/sales?limit=100&page=" + std::to_string(page));
    for (const auto& s : list["data"]) {
      invoices.insert(s["invoiceNo"].get<std::string>());
      stored_ids.insert(s["_id"].get<std::string>());
    }
  }
  EXPECT_EQ(stored_ids, acknowledged_ids);
  std::set<std::string> expected;
  for (int n = 1; n <= kClients * kEach; ++n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "INV-%04d", n);
    expected.insert(buf);
  }
  EXPECT_EQ(invoices, expected) << "invoice numbers are not unique and without gaps";
  EXPECT_EQ(read("/api/v1/inventory/" + item_ + "/details")["data"]["totalQuantity"],
            kStock - kClients * kEach);
}

// Wrong passwords for one account, sent to the two instances in turn. Counted
// apart, each instance would answer three of its own before refusing; counted
// together, the account is refused on both after three in all. The waits after
// a refusal grow, so a slow machine adds a wrong password now and then, never
// the three that separate counts would need.
TEST_F(SeveralInstances, WrongPasswordsSentToBothInstancesLockTheAccountOnBoth) {
  const int free_failures = domain::SignInLimits{}.free_failures;
  int wrong[2] = {0, 0};
  bool refused[2] = {false, false};
  for (int i = 0; i < 6 * free_failures && !(refused[0] && refused[1]); ++i) {
    Client c(instances_[i % 2].port);
    Reply r =
        c.post("/api/v1/auth/login", {{"email", "owner@twotills.ng"}, {"password", "Wrong#pass1"}});
    if (r.status == 401) {
      ++wrong[i % 2];
    } else {
      ASSERT_EQ(r.status, 429) << r.raw;
      EXPECT_EQ(r.headers.count("Retry-After"), 1u);
      refused[i % 2] = true;
    }
  }
  EXPECT_TRUE(refused[0]);
  EXPECT_TRUE(refused[1]);
  EXPECT_LT(wrong[0] + wrong[1], 2 * free_failures)
      << wrong[0] << " and " << wrong[1] << " wrong passwords answered before both refused";
}

// Registrations from one address and reset codes for one account, requested
// from both instances: the limit holds for the two together.
TEST_F(SeveralInstances, RegistrationAndResetLimitsHoldAcrossInstances) {
  const domain::Limits limits;
  struct Case {
    const char* path;
    int allowed;  // left of the limit after SetUp
    std::function<json(int)> body;
  };
  const std::vector<Case> cases = {
      {"/api/v1/business/register", limits.registrations - 1,
       [](int i) {
         std::string tag = std::to_string(i);
         return json{{"businessName", "Shop " + tag},
                     {"businessEmail", "shop" + tag + "@many.ng"},
                     {"businessPhone", "0803"},
                     {"ownerName", "Owner"},
                     {"ownerEmail", "owner" + tag + "@many.ng"}};
       }},
      {"/api/v1/auth/forgot-password", limits.reset_requests,
       [](int) {
         return json{{"email", "owner@twotills.ng"}};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    for (int i = 0; i < c.allowed; ++i) {
      Client client(instances_[i % 2].port);
      Reply r = client.post(c.path, c.body(i));
      ASSERT_EQ(r.status / 100, 2) << i << ": " << r.raw;
    }
    for (const auto& instance : instances_) {
      Client client(instance.port);
      Reply r = client.post(c.path, c.body(c.allowed));
      EXPECT_EQ(r.status, 429) << r.raw;
      EXPECT_EQ(r.headers.count("Retry-After"), 1u);
    }
  }
}

}  // namespace
}  // namespace mv::test
