#include "domain/idempotency.h"

#include "domain/errors.h"
#include "storage/idempotency_repo.h"
#include "storage/store.h"

namespace mv::domain {

std::optional<Answer> stored_answer(storage::Tx& tx, const std::string& business_id,
                                    const std::string& key, const std::string& fingerprint) {
  auto row = tx.get<storage::IdempotencyRepo>().find(business_id, key);
  if (!row) return std::nullopt;
  if (row->fingerprint != fingerprint) {
    fail(ErrorKind::kConflict, "This Idempotency-Key was already used for a different request.");
  }
  return Answer{row->status, row->body};
}

Answer perform_once(storage::Store& store, const Clock& clock, const std::string& business_id,
                    const std::optional<std::string>& key, const std::string& fingerprint,
                    const std::function<Answer(storage::Tx&)>& work) {
  Answer answer;
  store.write([&](storage::Tx& tx) {
    if (key) {
      if (auto stored = stored_answer(tx, business_id, *key, fingerprint)) {
        answer = *stored;
        return;
      }
    }
    answer = work(tx);
    if (key && answer.status >= 200 && answer.status < 300) {
      tx.get<storage::IdempotencyRepo>().insert(
          business_id, *key, {fingerprint, answer.status, answer.body}, clock.now_ms());
    }
  });
  return answer;
}

}  // namespace mv::domain
