// Categories as the interface reads them.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "features/categories/category_repo.h"

namespace mv::http {

nlohmann::json category_json(const storage::CategoryRow& c);

}  // namespace mv::http
