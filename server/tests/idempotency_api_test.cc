// A write carrying an Idempotency-Key is performed at most once; repeats get
// the first answer. The offline queues rely on this when they replay.
#include <thread>

#include "test_support.h"

namespace mv::test {
namespace {

using IdempotencyApi = ServiceTest;

TEST_F(IdempotencyApi, ARepeatedKeyCreatesOneRecordAndRepeatsTheFirstAnswer) {
  Registered b = register_business("idem");
  std::map<std::string, std::string> key = {{"Idempotency-Key", "offline-mutation-1-abc123"}};
  Reply first = api_->send("POST", "/api/v1/categories/business", json{{"name", "Drinks"}},
                           b.owner.access, key);
  Reply again = api_->send("POST", "/api/v1/categories/business", json{{"name", "Drinks"}},
                           b.owner.access, key);
  ASSERT_EQ(first.status, 201) << first.raw;
  EXPECT_EQ(again.status, 201);
  EXPECT_EQ(again.raw, first.raw);
  EXPECT_EQ(api_->get("/api/v1/categories/business", b.owner.access).body.size(), 1u);

  // Without a key the same request is a second, refused, attempt.
  EXPECT_EQ(api_->post("/api/v1/categories/business", {{"name", "Drinks"}}, b.owner.access).status,
            409);
}

TEST_F(IdempotencyApi, ConcurrentRepeatsOfOneKeyStillCreateOneRecord) {
  Registered b = register_business("burst");
  std::vector<Reply> replies(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < replies.size(); ++i) {
    threads.emplace_back([&, i] {
      Client c(port_);
      replies[i] =
          c.send("POST", "/api/v1/branches", json{{"branchName", "Twin"}, {"location", "Aba"}},
                 b.owner.access, {{"Idempotency-Key", "sale-PENDING-42"}});
    });
  }
  for (auto& t : threads) t.join();
  for (const auto& r : replies) {
    EXPECT_EQ(r.status, 201) << r.raw;
    EXPECT_EQ(r.raw, replies[0].raw);
  }
  EXPECT_EQ(api_->get("/api/v1/branches", b.owner.access).body["data"].size(), 2u);
}

TEST_F(IdempotencyApi, AFailedAttemptIsNotRememberedSoTheCorrectedRetryIsPerformed) {
  Registered b = register_business("retry");
  std::map<std::string, std::string> key = {{"Idempotency-Key", "k-retry"}};
  Reply bad =
      api_->send("POST", "/api/v1/categories/business", json{{"name", 7}}, b.owner.access, key);
  EXPECT_EQ(bad.status, 400);
  Reply good = api_->send("POST", "/api/v1/categories/business", json{{"name", "Seven"}},
                          b.owner.access, key);
  EXPECT_EQ(good.status, 201);
}

TEST_F(IdempotencyApi, AKeyReusedForAnotherRequestIsRefused) {
  Registered b = register_business("reuse");
  std::map<std::string, std::string> key = {{"Idempotency-Key", "k-1"}};
  ASSERT_EQ(
      api_->send("POST", "/api/v1/categories/business", json{{"name", "A"}}, b.owner.access, key)
          .status,
      201);
  Reply other = api_->send("POST", "/api/v1/branches", json{{"branchName", "X"}, {"location", "Y"}},
                           b.owner.access, key);
  EXPECT_EQ(other.status, 409);
  EXPECT_EQ(api_->get("/api/v1/branches", b.owner.access).body["data"].size(), 1u);
}

TEST_F(IdempotencyApi, APatchRepeatedWithItsKeyIsNotAppliedTwice) {
  Registered b = register_business("patch");
  std::string id = api_->post("/api/v1/categories/business", {{"name", "Old"}}, b.owner.access)
                       .body["data"]["_id"];
  std::map<std::string, std::string> key = {{"Idempotency-Key", "rename-1"}};
  Reply first = api_->send("PUT", "/api/v1/categories/business/" + id, json{{"name", "New"}},
                           b.owner.access, key);
  ASSERT_EQ(first.status, 200);
  // Someone renames it meanwhile; the replayed change must not undo that.
  ASSERT_EQ(
      api_->put("/api/v1/categories/business/" + id, {{"name", "Newer"}}, b.owner.access).status,
      200);
  Reply replay = api_->send("PUT", "/api/v1/categories/business/" + id, json{{"name", "New"}},
                            b.owner.access, key);
  EXPECT_EQ(replay.raw, first.raw);
  EXPECT_EQ(api_->get("/api/v1/categories/business", b.owner.access).body[0]["name"], "Newer");
}

TEST_F(IdempotencyApi, AMalformedKeyIsRefused) {
  Registered b = register_business("badkey");
  Reply r = api_->send("POST", "/api/v1/categories/business", json{{"name", "A"}}, b.owner.access,
                       {{"Idempotency-Key", "has space"}});
  EXPECT_EQ(r.status, 400);
  EXPECT_TRUE(api_->get("/api/v1/categories/business", b.owner.access).body.empty());
}

}  // namespace
}  // namespace mv::test
