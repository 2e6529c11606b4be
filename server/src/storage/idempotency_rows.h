// How both storage engines read and write the answers kept for
// Idempotency-Key. Only the placeholders differ between engines; the column
// lists, the order values are bound in and the way a row is read back exist
// once, here. `Query` is either engine's.
#pragma once

#include <cstdint>
#include <string>

#include "storage/idempotency_repo.h"

// Column lists as macros so that each engine's query stays one string literal.
#define MV_STORED_ANSWER_COLUMNS "fingerprint, status, body"
#define MV_IDEMPOTENCY_KEY_COLUMNS "business_id, key, " MV_STORED_ANSWER_COLUMNS ", created_at"

namespace mv::storage {

// Binds a kept answer in the order of MV_IDEMPOTENCY_KEY_COLUMNS.
template <class Query>
Query& bind_idempotency_key(Query& q, const std::string& business_id, const std::string& key,
                            const StoredAnswerRow& a, int64_t now) {
  return q.bind(business_id).bind(key).bind(a.fingerprint).bind(a.status).bind(a.body).bind(now);
}

// Reads a row selected as MV_STORED_ANSWER_COLUMNS.
template <class Query>
StoredAnswerRow read_stored_answer(const Query& q) {
  return StoredAnswerRow{q.text(0), static_cast<int>(q.int64(1)), q.text(2)};
}

}  // namespace mv::storage
