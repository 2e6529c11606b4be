/*
 * Decides what an actor may do, from the permission tables, the actor's role and the actor's own
 * grants. A Rule is judged by allows, which looks at the role alone or asks has_permission about
 * the rule's keys; that in turn lets exempt roles through before it consults grants and implied
 * keys. The remaining functions expose the tables as role lists, a catalogue and a check for
 * grantable keys.
 */
#include "domain/rights.h"

#include <algorithm>
#include <string>
#include <utility>

#include "domain/permission_tables.h"

namespace mv::domain {

// The role names the code refers to must be roles of data/permissions.json.
static_assert(std::find(tables::kRoles.begin(), tables::kRoles.end(), kSuperAdmin) !=
              tables::kRoles.end());
static_assert(std::find(tables::kRoles.begin(), tables::kRoles.end(), kBusinessOwner) !=
              tables::kRoles.end());
static_assert(std::find(tables::kRoles.begin(), tables::kRoles.end(), kBranchManager) !=
              tables::kRoles.end());
static_assert(std::find(tables::kRoles.begin(), tables::kRoles.end(), kShopAttendant) !=
              tables::kRoles.end());

bool is_exempt_role(std::string_view role) {
  return std::find(tables::kExemptRoles.begin(), tables::kExemptRoles.end(), role) !=
         tables::kExemptRoles.end();
}

const std::vector<std::string>& staff_roles() {
  // Built on the first call and kept for the life of the process, so the returned reference stays
  // valid.
  static const std::vector<std::string> roles(tables::kStaffRoles.begin(),
                                              tables::kStaffRoles.end());
  return roles;
}

bool is_staff_role(std::string_view role) {
  const auto& roles = staff_roles();
  return std::find(roles.begin(), roles.end(), role) != roles.end();
}

const std::vector<PermissionGroup>& permission_catalogue() {
  static const std::vector<PermissionGroup> groups = [] {
    std::vector<PermissionGroup> out;
    for (const auto& g : tables::kGroups) {
      PermissionGroup group{std::string(g.label), {}};
      for (const auto& k : g.keys) group.keys.emplace_back(k.key, k.label);
      out.push_back(std::move(group));
    }
    return out;
  }();
  return groups;
}

bool is_grantable_key(std::string_view key) {
  // Older keys are accepted here although permission_catalogue, built from the groups alone, does
  // not add them.
  if (std::find(tables::kOlderKeys.begin(), tables::kOlderKeys.end(), key) !=
      tables::kOlderKeys.end()) {
    return true;
  }
  for (const auto& g : tables::kGroups) {
    for (const auto& k : g.keys) {
      if (k.key == key) return true;
    }
  }
  return false;
}

namespace {

bool granted(const Actor& a, std::string_view key) {
  auto it = a.grants.find(std::string(key));
  // A key stored with false counts the same as a key that is missing.
  return it != a.grants.end() && it->second;
}

}  // namespace

bool has_permission(const Actor& a, std::string_view key) {
  if (is_exempt_role(a.role)) return true;
  if (granted(a, key)) return true;
  // Holding a wider key implies the narrower one.
  for (const auto& implied : tables::kImplied) {
    if (implied.key != key) continue;
    // Tests the wider keys with granted, not has_permission, so implications do not chain: if A
    // implies B and B implies C, holding A alone gives C only when C's own entry lists A.
    return std::any_of(implied.by.begin(), implied.by.end(),
                       [&](std::string_view alt) { return granted(a, alt); });
  }
  return false;
}

bool allows(const Rule& rule, const Actor& actor) {
  switch (rule.kind) {
    // Neither kind looks at the actor, so whether someone is signed in must be settled before this
    // call.
    case Rule::Kind::kPublic:
    case Rule::Kind::kSignedIn:
      return true;
    case Rule::Kind::kOwner:
      return is_exempt_role(actor.role);
    case Rule::Kind::kSuperAdmin:
      return actor.role == kSuperAdmin;
    case Rule::Kind::kAnyOf:
      // One held key is enough; a rule with an empty key list refuses everybody, exempt roles
      // included.
      return std::any_of(rule.keys.begin(), rule.keys.end(),
                         [&](const std::string& k) { return has_permission(actor, k); });
  }
  return false;
}

}  // namespace mv::domain
