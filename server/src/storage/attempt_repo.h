// The counts behind the service's rate limits (domain/rate_limiter.h): sign-in
// failures, registrations and reset requests. Every engine provides this
// repository itself, so that instances sharing a database share the counts
// and lock an account out together.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace mv::storage {

struct AttemptRow {
  int count = 0;
  int64_t first_ms = 0;
  int64_t last_ms = 0;
};

class AttemptRepo {
 public:
  virtual ~AttemptRepo() = default;
  // Also makes the transaction the only writer of `key` until it ends, so a
  // count read here cannot be overwritten by another instance's update.
  virtual std::optional<AttemptRow> find(const std::string& key) = 0;
  virtual void put(const std::string& key, const AttemptRow& row) = 0;
  virtual void remove(const std::string& key) = 0;
  // Drops the counts last touched before `before`: no window reaches back
  // that far, and keys made up by callers must not pile up.
  virtual void remove_untouched_before(int64_t before) = 0;
};

}  // namespace mv::storage
