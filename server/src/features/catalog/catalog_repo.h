// The items of a business's catalogue and their repository.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mv::storage {

struct CatalogItemRow {
  std::string id;
  std::string business_id;
  std::string name;
  std::string description;
  // Hundredths of the currency's unit, so the price reads back exactly as sent.
  int64_t price_hundredths = 0;
  std::string type;  // "product" | "service"
  std::string unit;
  std::string currency;  // three upper-case letters
  int64_t created_at = 0;
  int64_t updated_at = 0;
};

class CatalogRepo {
 public:
  virtual ~CatalogRepo() = default;
  virtual void insert(const CatalogItemRow& row) = 0;
  virtual std::optional<CatalogItemRow> find(const std::string& business_id,
                                             const std::string& id) = 0;
  // Every item of the business, oldest first (then by id).
  virtual std::vector<CatalogItemRow> list(const std::string& business_id) = 0;
  // The newest item's created_at; none when the catalogue is empty.
  virtual std::optional<int64_t> last_created_at(const std::string& business_id) = 0;
  virtual void update(const CatalogItemRow& row) = 0;
  virtual void remove(const std::string& business_id, const std::string& id) = 0;
};

}  // namespace mv::storage
