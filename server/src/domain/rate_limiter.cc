/*
 * Counts attempts per key and decides whether a try may go on or how long it must wait.
 * WindowLimit and SignInThrottle put their rules in callbacks that the store applies to one record
 * as a single step. A sign-in starts with begin, which counts the try against the account in
 * advance; succeeded then clears that count, not_checked takes it back, and failed leaves it
 * standing.
 */
#include "domain/rate_limiter.h"

#include <algorithm>

namespace mv::domain {

int64_t MemoryAttemptStore::update(const std::string& key, int64_t now,
                                   const std::function<int64_t(AttemptRecord&)>& change) {
  // Held while change runs, so change must not call update on this store again. It works on a
  // copy, so an exception from it leaves the stored record as it was.
  std::lock_guard<std::mutex> lock(mutex_);
  if (now - last_sweep_ > forget_after_ms_) {
    for (auto it = records_.begin(); it != records_.end();) {
      it = now - it->second.last_ms > forget_after_ms_ ? records_.erase(it) : std::next(it);
    }
    last_sweep_ = now;
  }
  auto found = records_.find(key);
  AttemptRecord record = found == records_.end() ? AttemptRecord{} : found->second;
  int64_t out = change(record);
  if (record.count <= 0) {
    if (found != records_.end()) records_.erase(found);
  } else {
    records_[key] = record;
  }
  return out;
}

int64_t WindowLimit::take(const std::string& key, int64_t now) {
  return store_.update(prefix_ + key, now, [&](AttemptRecord& r) -> int64_t {
    if (r.count > 0 && now - r.first_ms >= window_ms_) r = {};
    // With 10 allowed per hour, a full window begun ten minutes ago gives 3000000; the floor of 1
    // keeps 0 for counted events.
    if (r.count >= max_) return std::max<int64_t>(1, r.first_ms + window_ms_ - now);
    if (r.count == 0) r.first_ms = now;
    ++r.count;
    r.last_ms = now;
    return 0;
  });
}

void WindowLimit::add(const std::string& key, int64_t now) {
  store_.update(prefix_ + key, now, [&](AttemptRecord& r) -> int64_t {
    if (r.count > 0 && now - r.first_ms >= window_ms_) r = {};
    if (r.count == 0) r.first_ms = now;
    ++r.count;
    r.last_ms = now;
    return 0;
  });
}

bool WindowLimit::full(const std::string& key, int64_t now) {
  return store_.update(prefix_ + key, now, [&](AttemptRecord& r) -> int64_t {
    if (r.count > 0 && now - r.first_ms >= window_ms_) r = {};
    return r.count >= max_ ? 1 : 0;
  }) != 0;
}

int64_t SignInThrottle::delay_after(int failures, int free_failures) const {
  if (failures < free_failures) return 0;
  int64_t delay = limits_.first_delay_ms;
  // With the defaults, 3 failures give 1000 ms, 4 give 2000 and 8 give 32000, cut to 30000.
  // Stopping at the maximum also keeps the doubling from overflowing.
  for (int i = free_failures; i < failures && delay < limits_.max_delay_ms; ++i) delay *= 2;
  return std::min(delay, limits_.max_delay_ms);
}

int64_t SignInThrottle::begin(const std::string& email, const std::string& address,
                              bool account_exists, int64_t now) {
  bool crowded = false;
  if (account_exists) {
    crowded = address_.full(address, now);
  } else if (int64_t wait = address_.take(address, now)) {
    return wait;
  }
  int free_failures = crowded ? 0 : limits_.free_failures;
  return store_.update("signin-account:" + email, now, [&](AttemptRecord& r) -> int64_t {
    // On a crowded address one earlier failure already waits 2000 ms by default, while an account
    // at count 0 skips the wait.
    if (r.count > 0) {
      int64_t ready = r.last_ms + delay_after(r.count, free_failures);
      if (now < ready) return ready - now;
    }
    if (r.count == 0) r.first_ms = now;
    ++r.count;
    r.last_ms = now;
    return 0;
  });
}

void SignInThrottle::failed(const std::string& address, bool account_exists, int64_t now) {
  // An unknown e-mail was counted against the address when it began.
  if (account_exists) address_.add(address, now);
}

void SignInThrottle::succeeded(const std::string& email, int64_t now) {
  store_.update("signin-account:" + email, now, [](AttemptRecord& r) -> int64_t {
    r = {};
    return 0;
  });
}

void SignInThrottle::not_checked(const std::string& email, int64_t now) {
  store_.update("signin-account:" + email, now, [](AttemptRecord& r) -> int64_t {
    --r.count;
    return 0;
  });
}

}  // namespace mv::domain
