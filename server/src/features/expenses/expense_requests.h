// The expense body and the expenses list query.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "features/expenses/expense_repo.h"
#include "features/expenses/expenses.h"

namespace mv::validation {

// On create every member but the description is required; an edit may send
// any of them. Amounts are more than zero.
domain::ExpenseFields read_expense(const nlohmann::json& body, bool creating);

storage::ExpenseFilter read_expense_filter(const std::optional<std::string>& search,
                                           const std::optional<std::string>& category);

}  // namespace mv::validation
