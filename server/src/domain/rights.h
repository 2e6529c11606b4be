// Roles, permission keys and the rule every route declares. The service
// enforces these on every request; the interface only hides what they refuse.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace mv::domain {

inline constexpr std::string_view kSuperAdmin = "SUPER_ADMIN";
inline constexpr std::string_view kBusinessOwner = "BUSINESS_OWNER";
inline constexpr std::string_view kBranchManager = "BRANCH_MANAGER";
inline constexpr std::string_view kShopAttendant = "SHOP_ATTENDANT";

// Owners and super admins pass every permission check.
bool is_exempt_role(std::string_view role);
// Roles a staff account may be given (every known role except the exempt ones).
bool is_staff_role(std::string_view role);
const std::vector<std::string>& staff_roles();

struct PermissionGroup {
  std::string label;
  std::vector<std::pair<std::string, std::string>> keys;  // key, label
};
const std::vector<PermissionGroup>& permission_catalogue();
// A key that may be stored in a grant map: the catalogue plus the older
// spellings that the implied grants still honour.
bool is_grantable_key(std::string_view key);

// Who is asking: resolved from the bearer token on every request.
struct Actor {
  std::string user_id;
  std::string business_id;
  std::string role;
  std::string family_id;  // the sign-in the token belongs to
  std::map<std::string, bool> grants;
  // The account still has a temporary password (mailed, or set by a manager):
  // its sessions may only replace it.
  bool password_change_required = false;
};

// Direct grant (exactly true), exempt role, or an implied grant.
bool has_permission(const Actor& actor, std::string_view key);

// The rule a route declares. Checked before the handler runs.
struct Rule {
  enum class Kind { kPublic, kSignedIn, kOwner, kAnyOf, kSuperAdmin };
  Kind kind = Kind::kSignedIn;
  std::vector<std::string> keys;  // kAnyOf: one of these permissions
  // Also open to a session whose account must still replace its temporary
  // password; every other route refuses such a session.
  bool before_password_change = false;

  static Rule open() { return {Kind::kPublic, {}}; }
  static Rule password_change() { return {Kind::kSignedIn, {}, true}; }
  static Rule signed_in() { return {Kind::kSignedIn, {}}; }
  static Rule owner() { return {Kind::kOwner, {}}; }
  // The platform's own administrators only: owners do not pass it.
  static Rule super_admin() { return {Kind::kSuperAdmin, {}}; }
  static Rule any_of(std::vector<std::string> keys) { return {Kind::kAnyOf, std::move(keys)}; }
};

bool allows(const Rule& rule, const Actor& actor);

}  // namespace mv::domain
