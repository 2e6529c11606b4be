#include "features/sales/debts.h"

#include "domain/errors.h"
#include "features/inventory/inventory.h"
#include "features/sales/sale_repo.h"
#include "storage/store.h"

namespace mv::domain {

DebtView get_debt(storage::Tx& tx, const Actor& actor, const std::string& id) {
  auto debt = tx.get<storage::DebtRepo>().find(actor.business_id, id);
  if (!debt) fail(ErrorKind::kNotFound, "Debt not found.");
  // A debt opened by a sale belongs to the sale's branch.
  if (debt->sale_id) {
    if (auto sale = tx.get<storage::SaleRepo>().find(actor.business_id, *debt->sale_id)) {
      require_branch_in_reach(tx, actor, sale->branch_id, "This debt belongs to another branch.");
    }
  }
  DebtView v;
  v.debt = std::move(*debt);
  v.history = tx.get<storage::DebtRepo>().entries(actor.business_id, id);
  return v;
}

}  // namespace mv::domain
