/*
 * Applies one change to a counter inside a single write transaction: the row is read, handed to
 * the caller's function, then stored or deleted.
 */
#include "domain/stored_attempts.h"

#include "storage/attempt_repo.h"

namespace mv::domain {

int64_t StoredAttemptStore::update(const std::string& key, int64_t now,
                                   const std::function<int64_t(AttemptRecord&)>& change) {
  // At most one update of this instance sweeps per forget_after_ms.
  int64_t last = last_sweep_.load();
  // Threads that read the same old value compete in the exchange; one wins and sweeps, the others
  // skip it.
  bool sweep = now - last > forget_after_ms_ && last_sweep_.compare_exchange_strong(last, now);
  int64_t out = 0;
  store_.write([&](storage::Tx& tx) {
    auto& repo = tx.get<storage::AttemptRepo>();
    if (sweep) repo.remove_untouched_before(now - forget_after_ms_);
    auto row = repo.find(key);
    AttemptRecord record;
    if (row) record = {row->count, row->first_ms, row->last_ms};
    out = change(record);
    // A count of zero is kept as no row at all.
    if (record.count > 0) {
      repo.put(key, {record.count, record.first_ms, record.last_ms});
    } else if (row) {
      repo.remove(key);
    }
  });
  return out;
}

}  // namespace mv::domain
