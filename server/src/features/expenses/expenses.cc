#include "features/expenses/expenses.h"

#include "features/expenses/expense_repo.h"
#include "storage/store.h"

namespace mv::domain {

ExpensePage list_expenses(storage::Tx& tx, const Actor& actor, const storage::ExpenseFilter& filter,
                          const PageRequest& page) {
  ExpensePage out;
  out.meta = page_meta(tx.get<storage::ExpenseRepo>().count(actor.business_id, filter), page);
  out.rows =
      tx.get<storage::ExpenseRepo>().list(actor.business_id, filter, page.offset(), page.limit);
  return out;
}

}  // namespace mv::domain
