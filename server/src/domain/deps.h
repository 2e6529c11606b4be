// What domain operations need besides a transaction: time, mail, limits and
// the lifetimes of tokens and codes. Built once at start-up (app/service.cc).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "domain/clock.h"
#include "domain/mailer.h"
#include "domain/rate_limiter.h"

namespace mv::domain {

struct Lifetimes {
  int64_t access_token_ms = int64_t{15} * 60 * 1000;
  int64_t refresh_token_ms = int64_t{30} * 24 * 60 * 60 * 1000;
  int64_t reset_code_ms = int64_t{15} * 60 * 1000;
  // A refresh token that was just rotated is still honoured this long, because
  // the interface may renew a token and refresh its session at the same moment
  // with the same refresh token. Later replays are treated as theft.
  int64_t refresh_reuse_grace_ms = int64_t{30} * 1000;
};

// How often people may try things, and how much password hashing runs at once.
// server/README.md (Limits) lists the defaults.
struct Limits {
  SignInLimits sign_in;
  // Businesses registered from one network address.
  int registrations = 10;
  int64_t registration_window_ms = int64_t{60} * 60 * 1000;
  // Reset codes requested for one account, and from one address.
  int reset_requests = 5;
  int64_t reset_window_ms = int64_t{15} * 60 * 1000;
  // Password hashes at once (below 1: one per processor core), and how long a
  // request waits for a turn before it is answered 503.
  int password_hashes_at_once = 0;
  int64_t password_hash_wait_ms = 3000;
};

struct Deps {
  const Clock& clock;
  Mailer& mailer;
  Lifetimes lifetimes;
  SignInThrottle& sign_in;
  WindowLimit& registrations;
  WindowLimit& reset_requests;
  // The service's own secret, the key of its keyed hashes (reset codes). Never
  // logged or answered.
  std::string secret_key;
  // The holder's name of a Nigerian bank account (bank code, account number),
  // from the lookup provider. Throws DomainError: not found when the provider
  // knows no such account, unavailable when it cannot answer. Empty when no
  // provider is configured.
  std::function<std::string(const std::string&, const std::string&)> account_name_lookup;
  // The folder uploaded images are kept in, one subfolder per business.
  std::string upload_dir;
};

}  // namespace mv::domain
