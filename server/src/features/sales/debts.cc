#include "features/sales/debts.h"

#include "domain/errors.h"
#include "features/inventory/inventory.h"
#include "features/sales/sale_repo.h"
#include "features/staff/user_repo.h"
#include "storage/store.h"

namespace mv::domain {
namespace {

bool reads_receivables(const Actor& actor) {
  return has_permission(actor, "view_debtors") || has_permission(actor, "manage_debtors");
}

// What the shop owes its suppliers is its own ledger: a member who keeps the
// customers' debts is not thereby shown it.
bool reads_payables(const Actor& actor) {
  return has_permission(actor, "view_creditors") || has_permission(actor, "manage_creditors");
}

void require_right_on(const Actor& actor, const std::string& type) {
  if (type == kPayable) {
    if (!reads_payables(actor)) {
      fail(ErrorKind::kForbidden, "You do not have permission to work on creditors.");
    }
  } else if (!reads_receivables(actor)) {
    fail(ErrorKind::kForbidden, "You do not have permission to work on debtors.");
  }
}

// The debt as the actor may see it: of the business, of a kind the actor
// works on, and for a sale's debt, of a branch in the actor's reach.
storage::DebtRow find_debt(storage::Tx& tx, const Actor& actor, const std::string& id,
                           bool sales_history_reads) {
  auto debt = tx.get<storage::DebtRepo>().find(actor.business_id, id);
  if (!debt) fail(ErrorKind::kNotFound, "Debt not found.");
  // The sales history shows a sale's receivable to whoever may read the sale.
  if (!(debt->type == kReceivable && sales_history_reads &&
        has_permission(actor, "view_sales_history"))) {
    require_right_on(actor, debt->type);
  }
  // A debt opened by a sale belongs to the sale's branch.
  if (debt->sale_id) {
    if (auto sale = tx.get<storage::SaleRepo>().find(actor.business_id, *debt->sale_id)) {
      require_branch_in_reach(tx, actor, sale->branch_id, "This debt belongs to another branch.");
    }
  }
  return *debt;
}

std::string status_of(const storage::DebtRow& d) {
  if (d.remaining_kobo <= 0) return "PAID";
  return d.paid_kobo > 0 ? "PARTIALLY_PAID" : "UNPAID";
}

// Logs the entry, then works the debt's figures out from what it started at
// and every entry logged against it, in the same write.
DebtView log_entry(storage::Tx& tx, Deps& deps, const Actor& actor, storage::DebtRow debt,
                   const std::string& kind, const std::string& entry_id,
                   const DebtEntryFields& in) {
  auto& repo = tx.get<storage::DebtRepo>();
  const int64_t now = deps.clock.now_ms();
  storage::DebtEntryTotals before = repo.entry_totals(actor.business_id, debt.id);
  const int64_t opening_amount = debt.amount_kobo - before.added_kobo;
  const int64_t opening_paid = debt.paid_kobo - before.repaid_kobo;

  storage::DebtEntryRow e;
  e.id = entry_id;
  e.debt_id = debt.id;
  e.business_id = actor.business_id;
  e.kind = kind;
  e.amount_kobo = in.amount.value;
  e.date = in.date;
  e.note = in.note;
  if (auto user = tx.get<storage::UserRepo>().find(actor.business_id, actor.user_id)) {
    e.recorded_by_name = user->name;
  }
  e.created_at = now;
  repo.add_entry(e);

  storage::DebtEntryTotals after = repo.entry_totals(actor.business_id, debt.id);
  debt.amount_kobo = opening_amount + after.added_kobo;
  debt.paid_kobo = opening_paid + after.repaid_kobo;
  debt.remaining_kobo = debt.amount_kobo - debt.paid_kobo;
  if (debt.remaining_kobo < 0) {
    // Checked by the callers before logging; kept so no write leaves it below zero.
    fail(ErrorKind::kConflict, "The debt's entries no longer add up; nothing was logged.");
  }
  debt.status = status_of(debt);
  debt.updated_at = now;
  repo.update_totals(debt);
  return get_debt(tx, actor, debt.id);
}

}  // namespace

void require_debt_right(const Actor& actor, const std::optional<std::string>& type) {
  if (type) {
    require_right_on(actor, *type);
  } else if (!reads_receivables(actor) && !reads_payables(actor)) {
    fail(ErrorKind::kForbidden, "You do not have permission to work on debts.");
  }
}

DebtView get_debt(storage::Tx& tx, const Actor& actor, const std::string& id) {
  DebtView v;
  v.debt = find_debt(tx, actor, id, /*sales_history_reads=*/true);
  v.history = tx.get<storage::DebtRepo>().entries(actor.business_id, id);
  return v;
}

DebtPage list_debts(storage::Tx& tx, const Actor& actor, const storage::DebtFilter& filter,
                    const PageRequest& page) {
  require_debt_right(actor, filter.type);
  // Asked for every kind, a member who may read only one is given that one.
  storage::DebtFilter readable = filter;
  if (!readable.type) {
    if (!reads_payables(actor)) readable.type = kReceivable;
    if (!reads_receivables(actor)) readable.type = kPayable;
  }
  auto& repo = tx.get<storage::DebtRepo>();
  DebtPage out;
  out.meta = page_meta(repo.count(actor.business_id, readable), page);
  out.rows = repo.list(actor.business_id, readable, page.offset(), page.limit);
  return out;
}

DebtView create_debt(storage::Tx& tx, Deps& deps, const Actor& actor, const std::string& id,
                     const NewDebt& in) {
  require_debt_right(actor, in.type);
  storage::DebtRow d;
  d.id = id;
  d.business_id = actor.business_id;
  d.type = in.type;
  d.party_name = in.party_name;
  d.party_phone = in.party_phone;
  d.amount_kobo = in.amount.value;
  d.paid_kobo = 0;
  d.remaining_kobo = in.amount.value;
  d.status = status_of(d);
  d.date_incurred = in.date_incurred;
  d.due_date = in.due_date;
  d.note = in.note;
  d.created_at = d.updated_at = deps.clock.now_ms();
  tx.get<storage::DebtRepo>().insert(d);
  return get_debt(tx, actor, id);
}

DebtView repay_debt(storage::Tx& tx, Deps& deps, const Actor& actor, const std::string& id,
                    const std::string& entry_id, const DebtEntryFields& in) {
  storage::DebtRow debt = find_debt(tx, actor, id, /*sales_history_reads=*/false);
  if (in.amount.value > debt.remaining_kobo) {
    fail(ErrorKind::kInvalid, "The repayment of " + naira_text(in.amount) + " is more than the " +
                                  naira_text(Kobo{debt.remaining_kobo}) + " still owed.");
  }
  return log_entry(tx, deps, actor, std::move(debt), "repayment", entry_id, in);
}

DebtView add_to_debt(storage::Tx& tx, Deps& deps, const Actor& actor, const std::string& id,
                     const std::string& entry_id, const DebtEntryFields& in) {
  storage::DebtRow debt = find_debt(tx, actor, id, /*sales_history_reads=*/false);
  if (in.amount.value > kMaxDebtKobo - debt.amount_kobo) {
    fail(ErrorKind::kInvalid, "A debt may come to at most " + naira_text(Kobo{kMaxDebtKobo}) +
                                  "; this one already comes to " +
                                  naira_text(Kobo{debt.amount_kobo}) + ".");
  }
  return log_entry(tx, deps, actor, std::move(debt), "addition", entry_id, in);
}

void remove_debt(storage::Tx& tx, Deps& deps, const Actor& actor, const std::string& id) {
  find_debt(tx, actor, id, /*sales_history_reads=*/false);
  tx.get<storage::DebtRepo>().remove(actor.business_id, id, deps.clock.now_ms());
}

}  // namespace mv::domain
