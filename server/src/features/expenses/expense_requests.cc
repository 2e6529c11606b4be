#include "features/expenses/expense_requests.h"

#include "features/expenses/expense_repo.h"

namespace mv::validation {
namespace {

std::optional<std::string> non_empty(const std::optional<std::string>& v) {
  if (!v || v->empty()) return std::nullopt;
  return v;
}

}  // namespace

storage::ExpenseFilter read_expense_filter(const std::optional<std::string>& search,
                                           const std::optional<std::string>& category) {
  storage::ExpenseFilter filter;
  filter.search = non_empty(search);
  filter.category = non_empty(category);
  return filter;
}

}  // namespace mv::validation
