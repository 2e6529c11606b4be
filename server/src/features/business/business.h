#pragma once

#include <vector>

#include "domain/rights.h"
#include "features/branches/branch_repo.h"
#include "features/business/business_repo.h"
#include "storage/store.h"

namespace mv::domain {

struct BusinessProfile {
  storage::BusinessRow business;
  std::vector<storage::BranchRow> branches;
};

BusinessProfile business_profile(storage::Tx& tx, const Actor& actor);

}  // namespace mv::domain
