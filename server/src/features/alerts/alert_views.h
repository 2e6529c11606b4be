// Stock alerts as the interface reads them.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "features/alerts/alerts.h"

namespace mv::http {

// In the shape of a notification (`id`, `type`, `icon`, `message`, `time`,
// `read`), with the item it is about beside it.
nlohmann::json alert_json(const domain::StockAlert& a);

}  // namespace mv::http
