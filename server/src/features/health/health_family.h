// How the health family plugs into the service: GET /health, which tells a
// till that the service is up without asking it to sign in or read anything.
#pragma once

#include <vector>

#include "features/family.h"

namespace mv::http {
void add_health_routes(Router& router);
}  // namespace mv::http

namespace mv::features {
Family health_family();
}  // namespace mv::features
