// The attempt counts kept in the service's database (StoredAttemptStore), on
// whichever engine the tests run on. Two stores over one database stand for
// two service instances; times are given, not read from a clock.
#include "domain/stored_attempts.h"

#include <atomic>
#include <thread>
#include <vector>

#include "test_support.h"

namespace mv::test {
namespace {

constexpr int64_t kMinute = int64_t{60} * 1000;
constexpr int64_t kStart = int64_t{1'000'000'000'000};

class StoredAttempts : public ServiceTest {
 protected:
  // The stored count of `key`, or -1 when there is no row.
  int64_t stored(const std::string& key) {
    SqlRows rows = sql("SELECT count FROM attempt_counts WHERE key = $1", {key});
    return rows.empty() ? -1 : std::stoll(rows[0][0].value_or("-1"));
  }
};

TEST_F(StoredAttempts, TwoInstancesCountTogetherWithinOneWindow) {
  domain::StoredAttemptStore a(service_->store(), 60 * kMinute);
  domain::StoredAttemptStore b(service_->store(), 60 * kMinute);
  domain::WindowLimit on_a(a, "test:", 3, 10 * kMinute);
  domain::WindowLimit on_b(b, "test:", 3, 10 * kMinute);
  EXPECT_EQ(on_a.take("k", kStart), 0);
  EXPECT_EQ(on_b.take("k", kStart + kMinute), 0);
  EXPECT_EQ(on_a.take("k", kStart + 2 * kMinute), 0);
  // Full on both: the wait is what is left of the window that began with the first.
  EXPECT_EQ(on_b.take("k", kStart + 3 * kMinute), 7 * kMinute);
  EXPECT_EQ(on_a.take("k", kStart + 4 * kMinute), 6 * kMinute);
  EXPECT_TRUE(on_b.full("k", kStart + 4 * kMinute));
  EXPECT_EQ(stored("test:k"), 3) << "a refusal is not counted";
  // Another key is counted apart; a new window starts from nothing.
  EXPECT_EQ(on_b.take("other", kStart + 4 * kMinute), 0);
  EXPECT_EQ(on_b.take("k", kStart + 10 * kMinute), 0);
  EXPECT_EQ(stored("test:k"), 1);
}

TEST_F(StoredAttempts, ASignInClearedOnOneInstanceIsClearedOnTheOther) {
  domain::StoredAttemptStore a(service_->store(), 60 * kMinute);
  domain::StoredAttemptStore b(service_->store(), 60 * kMinute);
  domain::SignInLimits limits;
  domain::SignInThrottle on_a(a, limits);
  domain::SignInThrottle on_b(b, limits);
  const std::string email = "owner@x.ng";
  int64_t now = kStart;
  for (int i = 0; i < limits.free_failures; ++i) {
    auto& throttle = i % 2 ? on_b : on_a;
    ASSERT_EQ(throttle.begin(email, "10.0.0.9", true, now), 0) << i;
    throttle.failed("10.0.0.9", true, now);
  }
  EXPECT_EQ(on_a.begin(email, "10.0.0.9", true, now), limits.first_delay_ms);
  EXPECT_EQ(on_b.begin(email, "10.0.0.9", true, now + 1), limits.first_delay_ms - 1);
  now += limits.first_delay_ms;
  ASSERT_EQ(on_b.begin(email, "10.0.0.9", true, now), 0);
  on_b.succeeded(email, now);
  EXPECT_EQ(stored("signin-account:" + email), -1) << "a cleared count leaves no row";
  EXPECT_EQ(on_a.begin(email, "10.0.0.9", true, now), 0);
}

TEST_F(StoredAttempts, CountsUntouchedForLongAreRemovedByLaterUpdates) {
  domain::StoredAttemptStore store(service_->store(), 60 * kMinute);
  domain::WindowLimit limit(store, "test:", 5, 10 * kMinute);
  ASSERT_EQ(limit.take("old", kStart), 0);
  ASSERT_EQ(limit.take("recent", kStart + 50 * kMinute), 0);
  EXPECT_EQ(stored("test:old"), 1) << "not yet forgotten";
  ASSERT_EQ(limit.take("new", kStart + 90 * kMinute), 0);
  EXPECT_EQ(stored("test:old"), -1);
  EXPECT_EQ(stored("test:recent"), 1);
  EXPECT_EQ(stored("test:new"), 1);
}

// Takes sent together from both instances never let more through than the
// limit, and none of them is lost.
TEST_F(StoredAttempts, TakesSentTogetherFromBothInstancesStopAtTheLimit) {
  domain::StoredAttemptStore stores[2] = {{service_->store(), 60 * kMinute},
                                          {service_->store(), 60 * kMinute}};
  constexpr int kLimit = 20;
  domain::WindowLimit limits[2] = {{stores[0], "test:", kLimit, 10 * kMinute},
                                   {stores[1], "test:", kLimit, 10 * kMinute}};
  std::atomic<int> let_through{0};
  std::atomic<int> refused{0};
  std::vector<std::thread> threads;
  threads.reserve(6);
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 10; ++i) {
        (limits[t % 2].take("k", kStart + i) == 0 ? let_through : refused)++;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(let_through, kLimit);
  EXPECT_EQ(refused, 60 - kLimit);
  EXPECT_EQ(stored("test:k"), kLimit);
}

}  // namespace
}  // namespace mv::test
