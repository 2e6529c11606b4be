// What domain operations need besides a transaction: time, mail, limits and
// the lifetimes of tokens and codes. Built once at start-up (app/service.cc).
#pragma once

#include <cstdint>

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

struct Deps {
  const Clock& clock;
  Mailer& mailer;
  Lifetimes lifetimes;
  AttemptLimiter& signin_by_account;
  AttemptLimiter& signin_by_address;
  AttemptLimiter& reset_requests;
};

}  // namespace mv::domain
