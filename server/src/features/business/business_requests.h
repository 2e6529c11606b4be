// The branding changes an owner sends to /business/update-profile.
#pragma once

#include <nlohmann/json.hpp>

#include "features/business/business.h"

namespace mv::validation {

// Only the members present are set; unknown members and an empty body are
// refused (400).
domain::BrandingChanges read_branding_changes(const nlohmann::json& body);

}  // namespace mv::validation
