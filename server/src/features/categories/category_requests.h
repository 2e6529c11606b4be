#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "features/categories/categories.h"

namespace mv::validation {

// Create and update (PUT of the whole form): `name` required; on update
// `description` and `isActive` are kept when absent.
domain::CategoryFields read_category(const nlohmann::json& body);
// The list's `search`, trimmed of spaces: none when absent or blank.
std::optional<std::string> read_category_search(const std::optional<std::string>& search);

}  // namespace mv::validation
