// Branches of a business. A business always keeps at least one, and a branch
// that staff still work in (they would silently gain every branch), that still
// keeps stock, or that has sales on record cannot be removed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/deps.h"
#include "domain/rights.h"
#include "features/branches/branch_repo.h"
#include "storage/store.h"

namespace mv::domain {

struct BranchFields {
  std::optional<std::string> branch_name;
  std::optional<std::string> location;
  std::optional<std::string> address;
  std::optional<std::string> email;
  std::optional<std::string> phone;
  std::optional<std::string> status;  // "active" or "suspended"
};

std::vector<storage::BranchRow> list_branches(storage::Tx& tx, const Actor& actor);
storage::BranchRow get_branch(storage::Tx& tx, const Actor& actor, const std::string& id);
// `in.branch_name` and `in.location` are required (validation ensures it).
storage::BranchRow create_branch(storage::Tx& tx, Deps& deps, const Actor& actor,
                                 const BranchFields& in);
storage::BranchRow update_branch(storage::Tx& tx, Deps& deps, const Actor& actor,
                                 const std::string& id, const BranchFields& in);
void remove_branch(storage::Tx& tx, Deps& deps, const Actor& actor, const std::string& id);

// "YYYY-MM-DD" of a UTC time in milliseconds.
std::string utc_day(int64_t ms);

}  // namespace mv::domain
