/*
 * Declares the business profile and the operations that read it and change its branding. Both
 * return the full profile, so a caller can answer an update without a second read.
 */
#pragma once

#include <optional>
#include <string>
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

// Branding members to change; absent ones keep their stored value.
struct BrandingChanges {
  std::optional<std::string> website;
  std::optional<std::string> contact_email;
  std::optional<std::string> contact_phone;
  std::optional<std::string> logo;
  std::optional<std::string> owner_signature;
  // Replaces the whole list when given; single colours can't be changed on their own.
  std::optional<std::vector<std::string>> brand_colors;
};

BusinessProfile update_branding(storage::Tx& tx, const Actor& actor, const BrandingChanges& in);

}  // namespace mv::domain
