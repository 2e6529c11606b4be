#include "http/views.h"

#include <ctime>

#include "domain/rights.h"

namespace mv::http {

using nlohmann::json;

std::string iso_time(int64_t ms) {
  std::time_t t = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  char out[40];
  std::snprintf(out, sizeof out, "%s.%03dZ", buf, static_cast<int>(ms % 1000));
  return out;
}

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
  json out = json::array();
  for (const auto& b : rows) out.push_back(branch_json(b));
  return out;
}

json category_json(const storage::CategoryRow& c) {
  return {{"_id", c.id},
          {"name", c.name},
          {"description", c.description},
          {"isActive", c.is_active},
          {"createdAt", iso_time(c.created_at)},
          {"updatedAt", iso_time(c.updated_at)}};
}

json staff_json(const storage::UserRow& u) {
  json grants = json::object();
  for (const auto& [k, v] : u.custom_permissions) grants[k] = v;
  return {{"_id", u.id},
          {"name", u.name},
          {"email", u.email},
          {"phone", u.phone},
          {"role", u.role},
          {"branchId", u.branch_id ? json(*u.branch_id) : json("")},
          {"status", u.status},
          {"customPermissions", grants},
          {"requirePasswordChange", u.require_password_change},
          {"createdAt", iso_time(u.created_at)},
          {"updatedAt", iso_time(u.updated_at)}};
}

json business_json(const storage::BusinessRow& b, const std::vector<storage::BranchRow>& branches) {
  return {{"_id", b.id},
          {"name", b.name},
          {"address", b.address},
          {"phone", b.phone},
          {"email", b.email},
          {"businessType", b.business_type},
          {"branches", branches_json(branches)}};
}

json session_user_json(const storage::UserRow& u, const storage::BusinessRow& b,
                       const std::vector<storage::BranchRow>& branches) {
  json j = staff_json(u);
  bool exempt = domain::is_exempt_role(u.role);
  json permissions = json::array();
  if (exempt) {
    for (const auto& g : domain::permission_catalogue()) {
      for (const auto& [key, label] : g.keys) permissions.push_back(key);
    }
  } else {
    for (const auto& [key, granted] : u.custom_permissions) {
      if (granted) permissions.push_back(key);
    }
  }
  std::string branch_address = b.address;
  if (u.branch_id) {
    for (const auto& br : branches) {
      if (br.id == *u.branch_id) branch_address = br.address.empty() ? br.location : br.address;
    }
  }
  j["branchId"] = u.branch_id ? json(*u.branch_id) : json(nullptr);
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

json profile_json(const domain::BusinessProfile& p) {
  const auto& b = p.business;
  json j = business_json(b, p.branches);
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
