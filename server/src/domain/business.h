/*
 * Pairs a business record with its list of branches, both read through the caller's transaction.
 */
#pragma once

#include <vector>

#include "domain/rights.h"
#include "storage/records.h"
#include "storage/repositories.h"

namespace mv::domain {

struct BusinessProfile {
  storage::BusinessRow business;
  std::vector<storage::BranchRow> branches;
};

BusinessProfile business_profile(storage::Tx& tx, const Actor& actor);

}  // namespace mv::domain
