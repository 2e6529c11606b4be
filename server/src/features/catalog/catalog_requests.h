// Catalogue item bodies.
#pragma once

#include <nlohmann/json.hpp>

#include "features/catalog/catalog.h"

namespace mv::validation {

// Create: `name` and `price` required; `type` defaults to "product" and
// `currency` to "NGN"; `description` and `unit` optional.
domain::CatalogFields read_new_catalog_item(const nlohmann::json& body);
// Update (PATCH): every field optional; a `name` that is sent must not be empty.
domain::CatalogFields read_catalog_item_changes(const nlohmann::json& body);

}  // namespace mv::validation
