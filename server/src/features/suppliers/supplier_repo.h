// The suppliers a business buys from, and their repository.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mv::storage {

struct SupplierRow {
  std::string id;
  std::string business_id;
  std::string name;
  std::string contact_person;
  std::string phone;
  std::string email;
  std::string address;
  std::string category;  // free text ("Beverages"), not an item category
  int64_t created_at = 0;
  int64_t updated_at = 0;
};

class SupplierRepo {
 public:
  virtual ~SupplierRepo() = default;
  virtual void insert(const SupplierRow& row) = 0;
  virtual std::optional<SupplierRow> find(const std::string& business_id,
                                          const std::string& id) = 0;
  // Ordered by name without case, then id. `search` (none: every supplier)
  // is a substring of the name, contact person, phone, e-mail or category,
  // any case. `limit` < 0 means all.
  virtual std::vector<SupplierRow> list(const std::string& business_id,
                                        const std::optional<std::string>& search, int64_t offset,
                                        int64_t limit) = 0;
  virtual int64_t count(const std::string& business_id,
                        const std::optional<std::string>& search) = 0;
  virtual void update(const SupplierRow& row) = 0;
  virtual void remove(const std::string& business_id, const std::string& id) = 0;
};

}  // namespace mv::storage
