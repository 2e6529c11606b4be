// The answers kept for Idempotency-Key (domain/idempotency.h). Every engine
// provides this repository itself, since every write route relies on it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace mv::storage {

struct StoredAnswerRow {
  std::string fingerprint;  // what the key was first used for (domain/idempotency.cc)
  int status = 0;
  std::string body;
};

class IdempotencyRepo {
 public:
  virtual ~IdempotencyRepo() = default;
  virtual std::optional<StoredAnswerRow> find(const std::string& business_id,
                                              const std::string& key) = 0;
  virtual void insert(const std::string& business_id, const std::string& key,
                      const StoredAnswerRow& answer, int64_t now) = 0;
};

}  // namespace mv::storage
