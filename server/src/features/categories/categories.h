// The business's own item categories. Names are unique within a business,
// ignoring case, so selectors never show two look-alike entries.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/deps.h"
#include "domain/paging.h"
#include "domain/rights.h"
#include "features/categories/category_repo.h"
#include "storage/store.h"

namespace mv::domain {

struct CategoryFields {
  std::optional<std::string> name;
  std::optional<std::string> description;
  std::optional<bool> is_active;
};

struct CategoryPage {
  std::vector<storage::CategoryRow> rows;
  PageMeta meta;
};

// `search` (none: every category) keeps the names that contain it, any case.
CategoryPage list_categories(storage::Tx& tx, const Actor& actor,
                             const std::optional<std::string>& search, const PageRequest& page);
std::vector<storage::CategoryRow> all_categories(storage::Tx& tx, const Actor& actor,
                                                 const std::optional<std::string>& search);
storage::CategoryRow create_category(storage::Tx& tx, Deps& deps, const Actor& actor,
                                     const CategoryFields& in);
storage::CategoryRow update_category(storage::Tx& tx, Deps& deps, const Actor& actor,
                                     const std::string& id, const CategoryFields& in);
// The category's items are left uncategorised in the same transaction.
void remove_category(storage::Tx& tx, Deps& deps, const Actor& actor, const std::string& id);

}  // namespace mv::domain
