// How often something may be tried: sign-ins, registrations, reset codes.
//
// The counts live behind AttemptStore. The service keeps them in its database
// (domain/stored_attempts.h), so that instances sharing one database count
// together; MemoryAttemptStore serves tests of the rules themselves.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace mv::domain {

struct AttemptRecord {
  int count = 0;
  int64_t first_ms = 0;  // when the current count started
  int64_t last_ms = 0;   // the latest counted attempt
};

class AttemptStore {
 public:
  virtual ~AttemptStore() = default;
  // Hands the record of `key` (all zero when there is none) to `change` and
  // keeps what it leaves, with no other update of that key in between; a record
  // left at count 0 is forgotten. Returns what `change` returns.
  virtual int64_t update(const std::string& key, int64_t now,
                         const std::function<int64_t(AttemptRecord&)>& change) = 0;
};

class MemoryAttemptStore : public AttemptStore {
 public:
  // Records untouched for `forget_after_ms` are dropped now and then, so that
  // keys made up by a caller do not pile up.
  explicit MemoryAttemptStore(int64_t forget_after_ms) : forget_after_ms_(forget_after_ms) {}
  int64_t update(const std::string& key, int64_t now,
                 const std::function<int64_t(AttemptRecord&)>& change) override;

 private:
  int64_t forget_after_ms_;
  std::mutex mutex_;
  std::unordered_map<std::string, AttemptRecord> records_;
  int64_t last_sweep_ = 0;
};

// At most `max` events per key in each window of `window_ms` that starts with
// the key's first event.
class WindowLimit {
 public:
  WindowLimit(AttemptStore& store, std::string prefix, int max, int64_t window_ms)
      : store_(store), prefix_(std::move(prefix)), max_(max), window_ms_(window_ms) {}

  // Counts an event unless the key has reached its limit. Returns 0 when it
  // was counted, otherwise the milliseconds until the window ends.
  int64_t take(const std::string& key, int64_t now);
  // Counts an event even beyond the limit.
  void add(const std::string& key, int64_t now);
  bool full(const std::string& key, int64_t now);

 private:
  AttemptStore& store_;
  std::string prefix_;
  int max_;
  int64_t window_ms_;
};

struct SignInLimits {
  // Wrong passwords an account may have before each further try waits:
  // first_delay_ms after the latest, doubling with every further failure up to
  // max_delay_ms. A correct password at any allowed moment signs in and clears
  // the account's count, so after any burst the owner waits max_delay_ms at most.
  int free_failures = 3;
  int64_t first_delay_ms = 1000;
  int64_t max_delay_ms = int64_t{30} * 1000;
  // Failed sign-ins from one network address in a window. Beyond it, e-mails
  // without an account are refused before any password is checked, and accounts
  // lose their free failures; an account with no failures of its own still
  // gets its try, so a burst on other accounts never shuts one out.
  int address_failures = 100;
  int64_t address_window_ms = int64_t{15} * 60 * 1000;
};

// Slows password guessing. Every try is counted as a failure before the
// password is checked, in one step per account, so that tries sent together
// cannot all slip through before the first failure is known.
class SignInThrottle {
 public:
  SignInThrottle(AttemptStore& store, const SignInLimits& limits)
      : store_(store),
        limits_(limits),
        address_(store, "signin-address:", limits.address_failures, limits.address_window_ms) {}

  // Returns 0 when the try may go on, otherwise the milliseconds to wait.
  // After 0 the caller must report the outcome with one of the three below.
  int64_t begin(const std::string& email, const std::string& address, bool account_exists,
                int64_t now);
  void failed(const std::string& address, bool account_exists, int64_t now);
  void succeeded(const std::string& email, int64_t now);
  // The password could not be checked (the service was busy): not a failure.
  void not_checked(const std::string& email, int64_t now);

  // How long an account with `failures` counted waits after the latest.
  int64_t delay_after(int failures, int free_failures) const;

 private:
  AttemptStore& store_;
  SignInLimits limits_;
  WindowLimit address_;
};

}  // namespace mv::domain
