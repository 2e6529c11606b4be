/*
 * Lists one page of a business's expenses, counting and reading with the same filter so that the
 * total matches the rows.
 */
#include "domain/expenses.h"

namespace mv::domain {

ExpensePage list_expenses(storage::Tx& tx, const Actor& actor, const storage::ExpenseFilter& filter,
                          const PageRequest& page) {
  ExpensePage out;
  out.meta = page_meta(tx.expenses().count(actor.business_id, filter), page);
  out.rows = tx.expenses().list(actor.business_id, filter, page.offset(), page.limit);
  return out;
}

}  // namespace mv::domain
