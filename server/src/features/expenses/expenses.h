// What a business spends. The list is read here; recording expenses arrives
// with the expenses screens.
#pragma once

#include <vector>

#include "domain/paging.h"
#include "domain/rights.h"
#include "features/expenses/expense_repo.h"
#include "storage/store.h"

namespace mv::domain {

struct ExpensePage {
  std::vector<storage::ExpenseRow> rows;
  PageMeta meta;
};

ExpensePage list_expenses(storage::Tx& tx, const Actor& actor, const storage::ExpenseFilter& filter,
                          const PageRequest& page);

}  // namespace mv::domain
