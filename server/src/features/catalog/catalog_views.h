// Catalogue items as the interface reads them.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "features/catalog/catalog_repo.h"

namespace mv::http {

nlohmann::json catalog_item_json(const storage::CatalogItemRow& item);
nlohmann::json catalog_items_json(const std::vector<storage::CatalogItemRow>& rows);

}  // namespace mv::http
