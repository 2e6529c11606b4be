/*
 * Turns the JSON bodies of the staff routes into domain input. A reader pulls its fields through
 * one Fields object and calls done() after the last field, before the result leaves.
 */
#include "features/staff/staff_requests.h"

#include "domain/rights.h"
#include "validation/fields.h"
#include "validation/query.h"

namespace mv::validation {
namespace {

// "" (every branch) or a branch id.
std::optional<std::optional<std::string>> branch_choice(Fields& f) {
  // A missing field gives an outer nullopt (no choice made), an empty text gives an inner none,
  // and a plausible id is passed on as it is.
  auto b = f.opt_text("branchId", 64);
  if (!b) return std::nullopt;
  if (b->empty()) return std::optional<std::string>{};
  if (!plausible_id(*b)) {
    f.problem("branchId must be a branch id or empty");
    return std::nullopt;
  }
  return std::optional<std::string>{*b};
}

}  // namespace

domain::NewStaff read_new_staff(const nlohmann::json& body) {
  Fields f(body);
  domain::NewStaff s;
  s.name = f.text("name");
  s.email = f.email("email");
  s.phone = f.text("phone", 40);
  // A missing password becomes empty, which makes prepare_staff_password generate one.
  s.password = f.opt_raw("password", 1024).value_or("");
  s.role = f.one_of("role", domain::staff_roles());
  if (auto b = branch_choice(f)) s.branch_id = *b;
  f.done();
  return s;
}

domain::StaffChanges read_staff_changes(const nlohmann::json& body) {
  Fields f(body);
  domain::StaffChanges c;
  c.name = f.opt_text("name", 200, true);
  // Read as plain text because update_staff merely compares it with the stored address.
  c.email = f.opt_text("email", 254);
  c.phone = f.opt_text("phone", 40, true);
  c.role = f.opt_one_of("role", domain::staff_roles());
  c.branch_id = branch_choice(f);
  f.done();
  return c;
}

std::string read_staff_password_reset(const nlohmann::json& body) {
  Fields f(body);
  std::string p = f.text("newPassword", 1024);
  f.done();
  return p;
}

std::map<std::string, bool> read_permissions(const nlohmann::json& body) {
  Fields f(body);
  auto grants = f.grant_map("permissions");
  f.done();
  return grants;
}

}  // namespace mv::validation
