// Item categories of a business and their repository.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/page_window.h"

namespace mv::storage {

struct CategoryRow {
  std::string id;
  std::string business_id;
  std::string name;
  std::string description;
  bool is_active = true;
  int64_t created_at = 0;
  int64_t updated_at = 0;
};

class CategoryRepo {
 public:
  virtual ~CategoryRepo() = default;
  virtual void insert(const CategoryRow& row) = 0;
  virtual std::optional<CategoryRow> find(const std::string& business_id,
                                          const std::string& id) = 0;
  // Ordered by name; a window taking < 0 rows means all. `search` (none:
  // every category) is a substring of the name, ASCII letters in any case.
  virtual std::vector<CategoryRow> list(const std::string& business_id,
                                        const std::optional<std::string>& search,
                                        const domain::PageWindow& window) = 0;
  // Without a search, answered from the kept count.
  virtual int64_t count(const std::string& business_id,
                        const std::optional<std::string>& search) = 0;
  virtual bool name_taken(const std::string& business_id, const std::string& name,
                          const std::string& except_id) = 0;
  virtual void update(const CategoryRow& row) = 0;
  virtual void remove(const std::string& business_id, const std::string& id) = 0;
  // Leaves the business's inventory items of category `id` without a
  // category, stamping them changed at `now`.
  virtual void clear_from_items(const std::string& business_id, const std::string& id,
                                int64_t now) = 0;
};

}  // namespace mv::storage
