// What a business spends.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/deps.h"
#include "domain/money.h"
#include "domain/paging.h"
#include "domain/rights.h"
#include "features/expenses/expense_repo.h"
#include "storage/store.h"

namespace mv::domain {

// An expense as sent; on an edit, absent members keep their stored value.
struct ExpenseFields {
  std::optional<std::string> title;
  std::optional<std::string> description;
  std::optional<std::string> category;
  std::optional<Kobo> amount;
  std::optional<std::string> date;  // YYYY-MM-DD
  std::optional<std::string> branch_id;
};

inline constexpr const char* kExpenseCategories[] = {"utility",   "operations", "maintenance",
                                                     "welfare",   "salaries",   "marketing",
                                                     "equipment", "other"};

struct ExpensePage {
  std::vector<storage::ExpenseRow> rows;
  PageMeta meta;
};

ExpensePage list_expenses(storage::Tx& tx, const Actor& actor, const storage::ExpenseFilter& filter,
                          const PageRequest& page);
// Stores the expense and adds it to the stored totals of the reports in the
// same write. Whatever later edits or removes an expense takes the old one
// out of the totals (count_expense with -1) in the write that changes it.
void record_expense(storage::Tx& tx, const storage::ExpenseRow& row);

storage::ExpenseRow get_expense(storage::Tx& tx, const Actor& actor, const std::string& id);
// `id` is chosen by the caller before the write, as a write may be run again.
storage::ExpenseRow create_expense(storage::Tx& tx, Deps& deps, const Actor& actor,
                                   const std::string& id, const ExpenseFields& in);
storage::ExpenseRow update_expense(storage::Tx& tx, Deps& deps, const Actor& actor,
                                   const std::string& id, const ExpenseFields& in);
void remove_expense(storage::Tx& tx, Deps& deps, const Actor& actor, const std::string& id);

}  // namespace mv::domain
