// The business's catalogue: a price list of products and services with a unit
// and a currency, separate from the stock. The interface pages and filters it
// itself, so the list is always the whole catalogue, in the order the items
// were added.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/deps.h"
#include "domain/rights.h"
#include "features/catalog/catalog_repo.h"
#include "storage/store.h"

namespace mv::domain {

// A create or update body; absent fields are kept on update and take their
// defaults on create.
struct CatalogFields {
  std::optional<std::string> name;
  std::optional<std::string> description;
  std::optional<int64_t> price_hundredths;
  std::optional<std::string> type;
  std::optional<std::string> unit;
  std::optional<std::string> currency;
};

inline constexpr const char* kDefaultCatalogType = "product";
inline constexpr const char* kDefaultCatalogCurrency = "NGN";

std::vector<storage::CatalogItemRow> all_catalog_items(storage::Tx& tx, const Actor& actor);
storage::CatalogItemRow create_catalog_item(storage::Tx& tx, Deps& deps, const Actor& actor,
                                            const CatalogFields& in);
// Another business's item is not found (404), as a missing one is.
storage::CatalogItemRow update_catalog_item(storage::Tx& tx, Deps& deps, const Actor& actor,
                                            const std::string& id, const CatalogFields& in);
void remove_catalog_item(storage::Tx& tx, const Actor& actor, const std::string& id);

}  // namespace mv::domain
