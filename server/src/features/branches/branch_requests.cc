/*
 * Reads the body of a branch create or update into BranchFields, where a field that was not sent
 * stays unset so that an update can leave it alone.
 */
#include "features/branches/branch_requests.h"

#include "validation/fields.h"

namespace mv::validation {

domain::BranchFields read_branch(const nlohmann::json& body, bool creating) {
  Fields f(body);
  domain::BranchFields b;
  if (creating) {
    b.branch_name = f.text("branchName");
    b.location = f.text("location", 500);
  } else {
    b.branch_name = f.opt_text("branchName", 200, true);
    b.location = f.opt_text("location", 500, true);
  }
  b.address = f.opt_text("address", 500);
  b.email = f.opt_email("email");
  b.phone = f.opt_text("phone", 40);
  b.status = f.opt_one_of("status", {"active", "suspended"});
  // An empty body would change nothing; on create the required fields already cover it.
  if (!creating && body.empty()) f.problem("at least one field must be given");
  f.done();
  return b;
}

}  // namespace mv::validation
