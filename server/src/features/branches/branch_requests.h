#pragma once

#include <nlohmann/json.hpp>

#include "features/branches/branches.h"

namespace mv::validation {

// Create: `branchName` and `location` required. Update: any non-empty subset.
domain::BranchFields read_branch(const nlohmann::json& body, bool creating);

}  // namespace mv::validation
