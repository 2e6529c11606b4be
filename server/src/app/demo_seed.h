#pragma once

#include <string>

#include "domain/deps.h"
#include "storage/store.h"

namespace mv::app {

inline constexpr const char* kDemoOwnerEmail = "owner@demo.mercavolt.ng";

// Creates the demo business once: two branches, categories, the owner, a
// branch manager and a shop attendant, each with a temporary password (also
// mailed). Returns the text to print: the sign-ins when just created, else a
// note that the demo exists.
std::string seed_demo(storage::Store& store, domain::Deps& deps, const std::string& outbox);

}  // namespace mv::app
