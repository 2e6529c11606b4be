// Records as the interface reads them (wire names in lower camel case, ids as
// `_id`, times as ISO-8601 UTC).
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "domain/business.h"
#include "domain/paging.h"
#include "storage/records.h"

namespace mv::http {

std::string iso_time(int64_t ms);
nlohmann::json branch_json(const storage::BranchRow& b);
nlohmann::json branches_json(const std::vector<storage::BranchRow>& rows);
nlohmann::json category_json(const storage::CategoryRow& c);
nlohmann::json staff_json(const storage::UserRow& u);
// The `user` of a sign-in: the account with its business and branches.
nlohmann::json session_user_json(const storage::UserRow& u, const storage::BusinessRow& b,
                                 const std::vector<storage::BranchRow>& branches);
nlohmann::json business_json(const storage::BusinessRow& b,
                             const std::vector<storage::BranchRow>& branches);
nlohmann::json profile_json(const domain::BusinessProfile& p);

}  // namespace mv::http
