// Inventory records as the interface reads them: naira and pieces as JSON
// numbers, the branch and a known category embedded, absent codes as null.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "features/inventory/inventory_repo.h"
#include "features/inventory/stock_figures.h"
#include "http/message.h"

namespace mv::http {

// `now_ms` works out `daysRemaining` from the expiry date.
nlohmann::json inventory_item_json(const storage::InventoryItemRow& item, int64_t now_ms);
nlohmann::json inventory_items_json(const std::vector<storage::InventoryItemRow>& items,
                                    int64_t now_ms);
nlohmann::json stock_adjustment_json(const storage::StockAdjustmentRow& entry);

// Pieces of JSON text for answers written straight to text: a string with
// its escapes, kobo as exact naira, quarters as exact pieces.
void append_json_string(std::string& out, const std::string& s);
void append_naira(std::string& out, int64_t kobo);
void append_pieces(std::string& out, int64_t quarters);

// The expiry counters as the summary cards read them.
nlohmann::json expiry_summary_json(const storage::ExpiryCounts& counts);
// {summary, items} of the stock value, written straight to text: the list may
// hold every item of a large shop, and amounts go out as exact decimals of
// their kobo.
HttpResponse stock_value_reply(const domain::StockValue& value);

}  // namespace mv::http
