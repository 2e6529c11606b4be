// Branches as the interface reads them.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "features/branches/branch_repo.h"

namespace mv::http {

nlohmann::json branch_json(const storage::BranchRow& b);
nlohmann::json branches_json(const std::vector<storage::BranchRow>& rows);

}  // namespace mv::http
