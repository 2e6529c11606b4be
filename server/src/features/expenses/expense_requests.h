// The expenses list query.
#pragma once

#include <optional>
#include <string>

#include "features/expenses/expense_repo.h"

namespace mv::validation {

storage::ExpenseFilter read_expense_filter(const std::optional<std::string>& search,
                                           const std::optional<std::string>& category);

}  // namespace mv::validation
