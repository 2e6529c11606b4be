// Expenses as the interface reads them.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "features/expenses/expense_repo.h"

namespace mv::http {

nlohmann::json expense_json(const storage::ExpenseRow& e);
nlohmann::json expenses_json(const std::vector<storage::ExpenseRow>& rows);

}  // namespace mv::http
