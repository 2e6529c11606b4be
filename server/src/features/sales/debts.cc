#include "features/sales/debts.h"

#include "domain/errors.h"
#include "features/sales/sale_repo.h"
#include "storage/store.h"

namespace mv::domain {

DebtView get_debt(storage::Tx& tx, const Actor& actor, const std::string& id) {
  auto debt = tx.get<storage::DebtRepo>().find(actor.business_id, id);
  if (!debt) fail(ErrorKind::kNotFound, "Debt not found.");
  DebtView v;
  v.debt = std::move(*debt);
  v.history = tx.get<storage::DebtRepo>().entries(actor.business_id, id);
  return v;
}

}  // namespace mv::domain
