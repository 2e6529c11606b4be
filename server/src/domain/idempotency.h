// At-most-once writes. A write that carries an idempotency key is performed
// once per business and key: its answer is stored in the same transaction as
// the write itself, so a crash leaves either both or neither, and a repeat of
// the key is answered with the stored answer without performing anything.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "domain/clock.h"
#include "storage/store.h"

namespace mv::domain {

// What a key was first used for: the route ("POST /api/v1/sales") and a
// digest of the body. Callers digest the body as parsed JSON, so a replay that
// spaces or orders its fields differently still counts as the same request.
struct Fingerprint {
  std::string route;
  std::string body_digest;
};

struct Answer {
  int status = 200;
  std::string body;
};

// The stored answer for (business, key), if any. A key first used on another
// route is refused with 409, one first used on this route with another body
// with 422: answering either with the first answer would tell the caller that
// a write happened which never did.
std::optional<Answer> stored_answer(storage::Tx& tx, const std::string& business_id,
                                    const std::string& key, const Fingerprint& fingerprint);

// Runs `work` in one write transaction. With a key: returns the stored answer
// when there is one (re-checked under the write lock, so two concurrent
// repeats still perform once), otherwise stores a successful answer of `work`
// with the write. Failures (thrown) store nothing and roll everything back.
Answer perform_once(storage::Store& store, const Clock& clock, const std::string& business_id,
                    const std::optional<std::string>& key, const Fingerprint& fingerprint,
                    const std::function<Answer(storage::Tx&)>& work);

}  // namespace mv::domain
