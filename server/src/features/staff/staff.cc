/*
 * Carries out staff operations for the actor's business, in a transaction opened by the caller.
 * Changes to an existing member start at staff_target, which loads the row and decides whether the
 * actor may touch it; the copy is then edited and written back with its grants, or the member is
 * removed. The checks that call fail come before the writes, and the code after them counts on
 * fail not returning. Removal, disabling and a password reset also revoke the member's sessions.
 */
#include "features/staff/staff.h"

#include <algorithm>
#include <cctype>

#include "domain/crypto.h"
#include "domain/errors.h"
#include "features/accounts/accounts.h"
#include "features/accounts/session_repo.h"
#include "features/branches/branch_repo.h"
#include "features/business/business_repo.h"
#include "features/staff/user_repo.h"
#include "storage/store.h"

namespace mv::domain {
namespace {

// tolower is undefined for negative values other than EOF, so each byte passes through unsigned
// char first.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// True when `member` holds a right that `actor` lacks. Whoever could reset such
// a member's password could sign in as them and use that right.
bool outranks(const storage::UserRow& member, const Actor& actor) {
  Actor as_member{member.id, member.business_id, member.role, "", member.custom_permissions};
  // Grants are checked on their own because a key may be missing from the catalogue walked below.
  // With view_staff granted and an actor lacking it the result is true; a stored false is skipped.
  for (const auto& [key, granted] : member.custom_permissions) {
    if (granted && !has_permission(actor, key)) return true;
  }
  // as_member carries the role too, so rights that has_permission derives from it are compared as
  // well.
  for (const auto& group : permission_catalogue()) {
    for (const auto& [key, label] : group.keys) {
      if (has_permission(as_member, key) && !has_permission(actor, key)) return true;
    }
  }
  // Equal rights do not outrank, so peers with the same rights can change each other's accounts.
  return false;
}

// A staff member of the actor's business whom the actor may change; owners,
// and members holding a right the actor lacks, are out of reach here.
storage::UserRow staff_target(storage::Tx& tx, const Actor& actor, const std::string& id) {
  auto user = tx.get<storage::UserRepo>().find(actor.business_id, id);
  if (!user) fail(ErrorKind::kNotFound, "Staff member not found.");
  if (is_exempt_role(user->role)) {
    fail(ErrorKind::kForbidden, "The business owner's account cannot be changed here.");
  }
  if (outranks(*user, actor)) {
    fail(ErrorKind::kForbidden,
         "This staff member has permissions that you do not have, so only someone who has them "
         "(or the business owner) can change their account.");
  }
  return *user;
}

// No id means every branch and passes; a given id must belong to the actor's business.
void require_branch(storage::Tx& tx, const Actor& actor, const std::optional<std::string>& id) {
  if (id && !tx.get<storage::BranchRepo>().find(actor.business_id, *id)) {
    fail(ErrorKind::kNotFound, "Branch not found.");
  }
}

}  // namespace

PreparedPassword prepare_staff_password(const std::string& chosen) {
  PreparedPassword p;
  // An empty choice asks for a generated password, whose plain text is kept beside the hash so
  // that create_staff can mail it.
  if (chosen.empty()) {
    p.generated = new_temporary_password();
    p.hash = hash_password(*p.generated);
    return p;
  }
  if (chosen.size() < 8) fail(ErrorKind::kInvalid, "Password must be at least 8 characters.");
  p.hash = hash_password(chosen);
  return p;
}

std::vector<storage::UserRow> list_staff(storage::Tx& tx, const Actor& actor,
                                         const std::optional<std::string>& branch_id) {
  // Without this check an unknown branch would still list the members who have no branch.
  require_branch(tx, actor, branch_id);
  return tx.get<storage::UserRepo>().list(actor.business_id, branch_id);
}

storage::UserRow create_staff(storage::Tx& tx, Deps& deps, const Actor& actor, const NewStaff& in,
                              const PreparedPassword& password) {
  // Looked up and stored in lower case, so a change of case does not get past the check for an
  // existing account.
  std::string email = lower(in.email);
  if (tx.get<storage::UserRepo>().find_by_email(email)) {
    fail(ErrorKind::kConflict, "An account with this email already exists.");
  }
  require_branch(tx, actor, in.branch_id);
  int64_t now = deps.clock.now_ms();
  storage::UserRow u;
  u.id = new_id();
  u.business_id = actor.business_id;
  u.name = in.name;
  u.email = email;
  u.phone = in.phone;
  u.role = in.role;
  u.branch_id = in.branch_id;
  u.password_hash = password.hash;
  // Whoever chose the password, the member replaces it at first sign-in.
  u.require_password_change = true;
  u.referral_code = unique_referral_code(tx);
  u.created_at = u.updated_at = now;
  // The row goes in before the mail, so a failed insert sends nothing.
  tx.get<storage::UserRepo>().insert(u);
  if (password.generated) {
    auto business = tx.get<storage::BusinessRepo>().find(actor.business_id);
    send_temporary_password(deps, u.email, u.name, business ? business->name : "your business",
                            *password.generated);
  }
  return u;
}

storage::UserRow update_staff(storage::Tx& tx, Deps& deps, const Actor& actor,
                              const std::string& id, const StaffChanges& c) {
  storage::UserRow u = staff_target(tx, actor, id);
  // Clients may send the address back unchanged: it is compared in lower case, and the stored
  // value is kept.
  if (c.email && lower(*c.email) != u.email) {
    fail(ErrorKind::kInvalid, "The email of an account cannot be changed.");
  }
  // Two levels of optional: an absent outer value keeps the branch, an inner none clears it and
  // passes require_branch.
  if (c.branch_id) require_branch(tx, actor, *c.branch_id);
  if (c.name) u.name = *c.name;
  if (c.phone) u.phone = *c.phone;
  if (c.role) u.role = *c.role;
  if (c.branch_id) u.branch_id = *c.branch_id;
  u.updated_at = deps.clock.now_ms();
  tx.get<storage::UserRepo>().update(u);
  return u;
}

void remove_staff(storage::Tx& tx, Deps& deps, const Actor& actor, const std::string& id) {
  storage::UserRow u = staff_target(tx, actor, id);
  if (u.id == actor.user_id) fail(ErrorKind::kConflict, "You cannot remove your own account.");
  tx.get<storage::UserRepo>().remove(actor.business_id, u.id, deps.clock.now_ms());
  tx.get<storage::SessionRepo>().revoke_user(u.id, "");
}

storage::UserRow set_staff_access(storage::Tx& tx, Deps& deps, const Actor& actor,
                                  const std::string& id, bool enabled) {
  storage::UserRow u = staff_target(tx, actor, id);
  if (!enabled && u.id == actor.user_id) {
    fail(ErrorKind::kConflict, "You cannot disable your own account.");
  }
  u.status = enabled ? "active" : "disabled";
  u.updated_at = deps.clock.now_ms();
  tx.get<storage::UserRepo>().update(u);
  if (!enabled) tx.get<storage::SessionRepo>().revoke_user(u.id, "");
  return u;
}

void reset_staff_password(storage::Tx& tx, Deps& deps, const Actor& actor, const std::string& id,
                          const PreparedPassword& password) {
  storage::UserRow u = staff_target(tx, actor, id);
  u.password_hash = password.hash;
  u.require_password_change = true;
  u.updated_at = deps.clock.now_ms();
  tx.get<storage::UserRepo>().update(u);
  tx.get<storage::SessionRepo>().revoke_user(u.id, u.id == actor.user_id ? actor.family_id : "");
}

std::map<std::string, bool> staff_permissions(storage::Tx& tx, const Actor& actor,
                                              const std::string& id) {
  // Reading skips staff_target, so the grants of owners and of members with more rights can be
  // viewed. Rights that come from the role are not in this map.
  auto user = tx.get<storage::UserRepo>().find(actor.business_id, id);
  if (!user) fail(ErrorKind::kNotFound, "Staff member not found.");
  return user->custom_permissions;
}

storage::UserRow set_staff_permissions(storage::Tx& tx, Deps& deps, const Actor& actor,
                                       const std::string& id,
                                       const std::map<std::string, bool>& grants) {
  storage::UserRow u = staff_target(tx, actor, id);
  // Stored {a: true, b: false} given {a: false} ends as {a: false}; b is dropped, not kept.
  u.custom_permissions = grants;
  u.updated_at = deps.clock.now_ms();
  tx.get<storage::UserRepo>().update(u);
  return u;
}

}  // namespace mv::domain
