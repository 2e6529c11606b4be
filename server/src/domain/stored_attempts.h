// The service's AttemptStore: counts kept in its database (storage/
// attempt_repo.h), shared by every instance on that database and kept across
// restarts.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "domain/rate_limiter.h"
#include "storage/store.h"

namespace mv::domain {

// Each update is a write transaction of its own, committed before the caller
// goes on: a refusal or a counted failure stays counted whatever the request
// does next. On PostgreSQL a transaction may run again after a conflict, so
// `change` must depend only on the record it is handed.
class StoredAttemptStore : public AttemptStore {
 public:
  // Counts untouched for `forget_after_ms` are removed now and then.
  StoredAttemptStore(storage::Store& store, int64_t forget_after_ms)
      : store_(store), forget_after_ms_(forget_after_ms) {}
  int64_t update(const std::string& key, int64_t now,
                 const std::function<int64_t(AttemptRecord&)>& change) override;

 private:
  storage::Store& store_;
  int64_t forget_after_ms_;
  std::atomic<int64_t> last_sweep_{0};
};

}  // namespace mv::domain
