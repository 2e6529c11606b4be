/*
 * Lists, records, edits and removes expenses and keeps the stored totals in step with them.
 * Lookups go by the actor's business, and a change also requires the expense's branch to be in the
 * actor's reach. The row and its count_expense call share one transaction, so neither should be
 * changed without the other.
 */
#include "features/expenses/expenses.h"

#include "domain/errors.h"
#include "features/analytics/analytics.h"
#include "features/branches/branch_repo.h"
#include "features/expenses/expense_repo.h"
#include "features/inventory/inventory.h"
#include "storage/store.h"

namespace mv::domain {
namespace {

// A branch of the business that the actor works in.
void require_branch(storage::Tx& tx, const Actor& actor, const std::string& branch_id) {
  // Existence comes first, so a branch the business does not have is reported as not found before
  // reach is considered.
  if (!tx.get<storage::BranchRepo>().find(actor.business_id, branch_id)) {
    fail(ErrorKind::kNotFound, "Branch not found.");
  }
  require_branch_in_reach(tx, actor, branch_id, "This expense belongs to another branch.");
}

// Only members that were sent are copied; an empty description is a value and clears the stored
// one.
void apply(storage::ExpenseRow& row, const ExpenseFields& in) {
  if (in.title) row.title = *in.title;
  if (in.description) row.description = *in.description;
  if (in.category) row.category = *in.category;
  if (in.amount) row.amount_kobo = in.amount->value;
  if (in.date) row.date = *in.date;
  if (in.branch_id) row.branch_id = *in.branch_id;
}

}  // namespace

ExpensePage list_expenses(storage::Tx& tx, const Actor& actor, const storage::ExpenseFilter& filter,
                          const PageRequest& page) {
  ExpensePage out;
  out.meta = page_meta(tx.get<storage::ExpenseRepo>().count(actor.business_id, filter), page);
  out.rows =
      tx.get<storage::ExpenseRepo>().list(actor.business_id, filter, page.offset(), page.limit);
  return out;
}

void record_expense(storage::Tx& tx, const storage::ExpenseRow& row) {
  tx.get<storage::ExpenseRepo>().insert(row);
  count_expense(tx, row, 1);
}

storage::ExpenseRow get_expense(storage::Tx& tx, const Actor& actor, const std::string& id) {
  auto row = tx.get<storage::ExpenseRepo>().find(actor.business_id, id);
  // fail() must not return, since the next line dereferences the row.
  if (!row) fail(ErrorKind::kNotFound, "Expense not found.");
  return *row;
}

storage::ExpenseRow create_expense(storage::Tx& tx, Deps& deps, const Actor& actor,
                                   const std::string& id, const ExpenseFields& in) {
  storage::ExpenseRow row;
  row.id = id;
  row.business_id = actor.business_id;
  row.created_by = actor.user_id;
  // Has to precede the branch check, which reads the branch_id filled in here.
  apply(row, in);
  require_branch(tx, actor, row.branch_id);
  row.created_at = row.updated_at = deps.clock.now_ms();
  record_expense(tx, row);
  // Read back because branch_name and created_by_name are filled only on reads.
  return get_expense(tx, actor, id);
}

storage::ExpenseRow update_expense(storage::Tx& tx, Deps& deps, const Actor& actor,
                                   const std::string& id, const ExpenseFields& in) {
  storage::ExpenseRow old = get_expense(tx, actor, id);
  // The stored branch is checked before the edit is applied, so naming a branch within reach does
  // not open an expense that lies outside it.
  require_branch_in_reach(tx, actor, old.branch_id, "This expense belongs to another branch.");
  // `old` stays untouched, as its values are taken out of the totals below.
  storage::ExpenseRow row = old;
  apply(row, in);
  if (in.branch_id) require_branch(tx, actor, row.branch_id);
  row.updated_at = deps.clock.now_ms();
  tx.get<storage::ExpenseRepo>().update(row);
  // The day totals lose the expense as it stood and gain it as it stands.
  count_expense(tx, old, -1);
  // An edit from 500 to 800 kobo passes 500 with -1 and 800 with 1, a net gain of 300.
  count_expense(tx, row, 1);
  return get_expense(tx, actor, id);
}

void remove_expense(storage::Tx& tx, Deps& deps, const Actor& actor, const std::string& id) {
  // Read before the removal, because afterwards the expense can no longer be found and the totals
  // still need its values.
  storage::ExpenseRow old = get_expense(tx, actor, id);
  require_branch_in_reach(tx, actor, old.branch_id, "This expense belongs to another branch.");
  tx.get<storage::ExpenseRepo>().remove(actor.business_id, id, deps.clock.now_ms());
  count_expense(tx, old, -1);
}

}  // namespace mv::domain
