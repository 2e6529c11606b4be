/*
 * Performs keyed writes once by looking up the key, running the work and storing its answer inside
 * one write transaction. Route and body digest are joined into one text for storage and split
 * again on lookup, where they decide between replaying the answer and refusing the key. Without a
 * key the work simply runs in that transaction.
 */
#include "domain/idempotency.h"

#include <string_view>

#include "domain/errors.h"
#include "storage/idempotency_repo.h"
#include "storage/store.h"

namespace mv::domain {
namespace {

// Kept as one text: "<route> body-sha256:<hex>". Answers stored before bodies
// were fingerprinted hold the route alone and are matched on the route.
constexpr std::string_view kBodyMark = " body-sha256:";

std::string stored_form(const Fingerprint& f) {
  return f.route + std::string(kBodyMark) + f.body_digest;
}

Fingerprint read_stored(const std::string& text) {
  // Searches from the right, so a route that itself held the mark would still split at the digest.
  // Text without the mark gives an empty digest, which turns off the body comparison in
  // stored_answer.
  size_t mark = text.rfind(kBodyMark);
  if (mark == std::string::npos) return {text, ""};
  return {text.substr(0, mark), text.substr(mark + kBodyMark.size())};
}

}  // namespace

std::optional<Answer> stored_answer(storage::Tx& tx, const std::string& business_id,
                                    const std::string& key, const Fingerprint& fingerprint) {
  auto row = tx.get<storage::IdempotencyRepo>().find(business_id, key);
  if (!row) return std::nullopt;
  Fingerprint first = read_stored(row->fingerprint);
  if (first.route != fingerprint.route) {
    fail(ErrorKind::kConflict, "This Idempotency-Key was already used for a different request.");
  }
  if (!first.body_digest.empty() && first.body_digest != fingerprint.body_digest) {
    fail(ErrorKind::kUnprocessable,
         "This Idempotency-Key was already used with different details. Send the same details "
         "again, or use a new key for a new request.");
  }
  return Answer{row->status, row->body};
}

Answer perform_once(storage::Store& store, const Clock& clock, const std::string& business_id,
                    const std::optional<std::string>& key, const Fingerprint& fingerprint,
                    const std::function<Answer(storage::Tx&)>& work) {
  Answer answer;
  store.write_in_lane(business_id, [&](storage::Tx& tx) {
    if (key) {
      if (auto stored = stored_answer(tx, business_id, *key, fingerprint)) {
        answer = *stored;
        return;
      }
    }
    answer = work(tx);
    // A returned answer outside 200 to 299 is not stored, so repeating its key runs the work
    // again.
    if (key && answer.status >= 200 && answer.status < 300) {
      tx.get<storage::IdempotencyRepo>().insert(
          business_id, *key, {stored_form(fingerprint), answer.status, answer.body},
          clock.now_ms());
    }
  });
  return answer;
}

}  // namespace mv::domain
