// Invoice and estimate bodies as the desktop's document store sends them, and
// the expenses list query.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "domain/documents.h"
#include "storage/repositories.h"

namespace mv::validation {

domain::NewDocument read_document(const nlohmann::json& body, domain::DocumentKind kind);

storage::ExpenseFilter read_expense_filter(const std::optional<std::string>& search,
                                           const std::optional<std::string>& category);

}  // namespace mv::validation
