// The ways customers can pay a business, and their repository. At most one
// method of a business is its default (a unique index keeps that true).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mv::storage {

struct PaymentMethodRow {
  std::string id;
  std::string business_id;
  std::string type;
  std::string label;
  std::string currency;
  bool is_default = false;
  std::string fields_json;  // the kind's details, a JSON object of texts
  int64_t created_at = 0;
};

class PaymentMethodRepo {
 public:
  virtual ~PaymentMethodRepo() = default;
  // Oldest first.
  virtual std::vector<PaymentMethodRow> list(const std::string& business_id) = 0;
  virtual std::optional<PaymentMethodRow> find(const std::string& business_id,
                                               const std::string& id) = 0;
  virtual void insert(const PaymentMethodRow& row) = 0;
  virtual void remove(const std::string& business_id, const std::string& id) = 0;
  // Makes `id` the business's only default.
  virtual void make_default(const std::string& business_id, const std::string& id) = 0;
};

}  // namespace mv::storage
