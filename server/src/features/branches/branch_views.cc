/*
 * Builds the JSON of one branch or a list of them; both share one shape, so a field added to the
 * single form appears in lists too.
 */
#include "features/branches/branch_views.h"

#include "features/branches/branch_repo.h"
#include "http/views.h"

namespace mv::http {

using nlohmann::json;

json branch_json(const storage::BranchRow& b) {
  return {{"_id", b.id},
          {"branchName", b.branch_name},
          {"location", b.location},
          {"address", b.address},
          {"email", b.email},
          {"phone", b.phone},
          {"status", b.status},
          {"businessId", b.business_id},
          {"createdAt", iso_time(b.created_at)},
          {"updatedAt", iso_time(b.updated_at)}};
}

json branches_json(const std::vector<storage::BranchRow>& rows) {
  // Starts as an array so that no rows give [] rather than null.
  json out = json::array();
  for (const auto& b : rows) out.push_back(branch_json(b));
  return out;
}

}  // namespace mv::http
