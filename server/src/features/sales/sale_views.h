// Sales, customers and debts as the interface reads them.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "features/sales/customers.h"
#include "features/sales/debts.h"
#include "features/sales/sale_repo.h"
#include "features/sales/sales.h"
#include "features/sales/sold_items.h"
#include "http/message.h"

namespace mv::http {

// The sale with its cashier, branch and debt (with its repayments) expanded.
nlohmann::json sale_json(const domain::SaleView& v);
nlohmann::json sales_json(const std::vector<domain::SaleView>& rows);
// {summary, items} of what sold, written straight to text (the list may name
// every item of a large shop; amounts as exact decimals of their kobo).
HttpResponse sold_items_reply(const domain::SoldItems& sold);
// The day figures and the debtor and part-payment statistics, as members of
// the sales list answer.
void add_sale_figures(nlohmann::json& answer, const storage::SaleFigures& f);
nlohmann::json customer_json(const storage::CustomerRow& c);
nlohmann::json debt_json(const storage::DebtRow& d,
                         const std::vector<storage::DebtEntryRow>& history);

}  // namespace mv::http
