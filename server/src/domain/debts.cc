/*
 * Reads one debt of the actor's business together with its entries, refusing an id that business
 * does not hold.
 */
#include "domain/debts.h"

#include "domain/errors.h"

namespace mv::domain {

DebtView get_debt(storage::Tx& tx, const Actor& actor, const std::string& id) {
  auto debt = tx.debts().find(actor.business_id, id);
  if (!debt) fail(ErrorKind::kNotFound, "Debt not found.");
  DebtView v;
  v.debt = std::move(*debt);
  v.history = tx.debts().entries(actor.business_id, id);
  return v;
}

}  // namespace mv::domain
