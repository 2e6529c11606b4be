// Customer requests: the client form body, the list query and the period of
// the customer detail.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "features/sales/customers.h"
#include "features/sales/sale_repo.h"
#include "storage/store.h"

namespace mv::validation {

// Create (`creating`: name required) or update body.
domain::CustomerFields read_customer(const nlohmann::json& body, bool creating);
storage::CustomerFilter read_customer_filter(const std::optional<std::string>& search,
                                             const std::optional<std::string>& status);
// `startDate` and `endDate` (YYYY-MM-DD, the end day counted whole); either may be absent.
domain::Period read_period(const std::optional<std::string>& start_date,
                           const std::optional<std::string>& end_date);
// `limit` of the top products: 5 when absent, at most 50.
int64_t read_top_limit(const std::optional<std::string>& limit);

}  // namespace mv::validation
