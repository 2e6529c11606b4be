// Debt records: what customers owe the business (receivable) and what it owes
// suppliers (payable), with the repayments logged against them. Sales paid in
// part or not at all open a receivable debt (see domain/sales.h).
#pragma once

#include <string>
#include <vector>

#include "domain/rights.h"
#include "features/sales/sale_repo.h"
#include "storage/store.h"

namespace mv::domain {

struct DebtView {
  storage::DebtRow debt;
  std::vector<storage::DebtEntryRow> history;
};

DebtView get_debt(storage::Tx& tx, const Actor& actor, const std::string& id);

}  // namespace mv::domain
