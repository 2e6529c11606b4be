// The debt bodies and the debts list query.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "features/sales/debts.h"
#include "features/sales/sale_repo.h"

namespace mv::validation {

// Dates are days (YYYY-MM-DD); a due date, when given, is not before the day
// the debt arose. Amounts are more than zero.
domain::NewDebt read_new_debt(const nlohmann::json& body);
domain::DebtEntryFields read_debt_entry(const nlohmann::json& body);
storage::DebtFilter read_debt_filter(const std::optional<std::string>& type,
                                     const std::optional<std::string>& status,
                                     const std::optional<std::string>& search);

}  // namespace mv::validation
