// Sales, customers and debts as the interface reads them.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "features/sales/customers.h"
#include "features/sales/debts.h"
#include "features/sales/sale_repo.h"
#include "features/sales/sales.h"

namespace mv::http {

// The sale with its cashier, branch and debt (with its repayments) expanded.
nlohmann::json sale_json(const domain::SaleView& v);
nlohmann::json sales_json(const std::vector<domain::SaleView>& rows);
// The day figures and the debtor and part-payment statistics, as members of
// the sales list answer.
void add_sale_figures(nlohmann::json& answer, const storage::SaleFigures& f);
nlohmann::json customer_json(const storage::CustomerRow& c);
nlohmann::json debt_json(const storage::DebtRow& d,
                         const std::vector<storage::DebtEntryRow>& history);

}  // namespace mv::http
