/*
 * Turns business rows into the JSON the interface reads. The profile view starts from the basic
 * business object and adds the branding members, so a key added to the basic view shows up in
 * both.
 */
#include "features/business/business_views.h"

#include "features/branches/branch_repo.h"
#include "features/branches/branch_views.h"
#include "features/business/business_repo.h"
#include "http/views.h"

namespace mv::http {

using nlohmann::json;

json business_json(const storage::BusinessRow& b, const std::vector<storage::BranchRow>& branches) {
  return {{"_id", b.id},
          {"name", b.name},
          {"address", b.address},
          {"phone", b.phone},
          {"email", b.email},
          {"businessType", b.business_type},
          {"branches", branches_json(branches)}};
}

json profile_json(const domain::BusinessProfile& p) {
  const auto& b = p.business;
  json j = business_json(b, p.branches);
  // The same value is also under "name" from the basic view, so both keys must stay in step.
  j["businessName"] = b.name;
  j["website"] = b.website;
  j["contactEmail"] = b.contact_email;
  j["contactPhone"] = b.contact_phone;
  j["logo"] = b.logo;
  j["ownerSignature"] = b.owner_signature;
  j["brandColors"] = b.brand_colors;
  j["createdAt"] = iso_time(b.created_at);
  return j;
}

}  // namespace mv::http
