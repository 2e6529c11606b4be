// The signed-in user as a sign-in answers it.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "features/branches/branch_repo.h"
#include "features/business/business_repo.h"
#include "features/staff/user_repo.h"

namespace mv::http {

// The `user` of a sign-in: the account with its business and branches.
nlohmann::json session_user_json(const storage::UserRow& u, const storage::BusinessRow& b,
                                 const std::vector<storage::BranchRow>& branches);

}  // namespace mv::http
