// The business and its profile as the interface reads them.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "features/branches/branch_repo.h"
#include "features/business/business.h"
#include "features/business/business_repo.h"

namespace mv::http {

nlohmann::json business_json(const storage::BusinessRow& b,
                             const std::vector<storage::BranchRow>& branches);
nlohmann::json profile_json(const domain::BusinessProfile& p);

}  // namespace mv::http
