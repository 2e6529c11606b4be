#pragma once

#include <nlohmann/json.hpp>

#include "features/categories/categories.h"

namespace mv::validation {

// Create and update (PUT of the whole form): `name` required; on update
// `description` and `isActive` are kept when absent.
domain::CategoryFields read_category(const nlohmann::json& body);

}  // namespace mv::validation
