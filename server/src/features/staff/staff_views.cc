/*
 * Builds the JSON object for one account. The password hash, referral code and business id are
 * left out of it.
 */
#include "features/staff/staff_views.h"

#include "features/staff/user_repo.h"
#include "http/views.h"

namespace mv::http {

using nlohmann::json;

json staff_json(const storage::UserRow& u) {
  // Starts as an object so that an account without custom permissions gives {} and not null.
  json grants = json::object();
  for (const auto& [k, v] : u.custom_permissions) grants[k] = v;
  // No branch goes out as an empty branchId, not null.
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

}  // namespace mv::http
