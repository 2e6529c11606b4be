// Staff accounts as the interface reads them.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "features/staff/user_repo.h"

namespace mv::http {

nlohmann::json staff_json(const storage::UserRow& u);

}  // namespace mv::http
