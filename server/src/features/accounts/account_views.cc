/*
 * Builds the user object of a sign-in by extending staff_json with what a client needs at start: a
 * flat list of permission keys, the business, and the address of the user's branch.
 */
#include "features/accounts/account_views.h"

#include "domain/rights.h"
#include "features/branches/branch_repo.h"
#include "features/business/business_repo.h"
#include "features/business/business_views.h"
#include "features/staff/staff_views.h"
#include "features/staff/user_repo.h"

namespace mv::http {

using nlohmann::json;

json session_user_json(const storage::UserRow& u, const storage::BusinessRow& b,
                       const std::vector<storage::BranchRow>& branches) {
  json j = staff_json(u);
  bool exempt = domain::is_exempt_role(u.role);
  json permissions = json::array();
  if (exempt) {
    // Exempt roles pass every check without stored grants, so they are listed with the whole
    // catalogue.
    for (const auto& g : domain::permission_catalogue()) {
      for (const auto& [key, label] : g.keys) permissions.push_back(key);
    }
  } else {
    for (const auto& [key, granted] : u.custom_permissions) {
      // Keys stored as false are left out: {a: true, b: false} gives [a].
      if (granted) permissions.push_back(key);
    }
  }
  // The business address stands unless the user's branch is found; a branch without an address
  // gives its location instead.
  std::string branch_address = b.address;
  if (u.branch_id) {
    for (const auto& br : branches) {
      if (br.id == *u.branch_id) branch_address = br.address.empty() ? br.location : br.address;
    }
  }
  j["branchId"] = u.branch_id ? json(*u.branch_id) : json(nullptr);
  // Without a space, find returns npos and substr keeps the whole name: "Ada Obi" gives "Ada", and
  // "Ada" stays "Ada".
  j["firstName"] = u.name.substr(0, u.name.find(' '));
  if (u.role == domain::kBusinessOwner) j["ownerName"] = u.name;
  j["isOwner"] = u.role == domain::kBusinessOwner;
  j["permissions"] = permissions;
  j["onboardingBusinessType"] = b.business_type;
  j["businessId"] = b.id;
  j["businessName"] = b.name;
  j["branchAddress"] = branch_address;
  j["business"] = business_json(b, branches);
  j["referralCode"] = u.referral_code;
  j["code"] = u.referral_code;
  return j;
}

}  // namespace mv::http
