// Inventory records as the interface reads them: naira and pieces as JSON
// numbers, the branch and a known category embedded, absent codes as null.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "features/inventory/inventory_repo.h"

namespace mv::http {

// `now_ms` works out `daysRemaining` from the expiry date.
nlohmann::json inventory_item_json(const storage::InventoryItemRow& item, int64_t now_ms);
nlohmann::json inventory_items_json(const std::vector<storage::InventoryItemRow>& items,
                                    int64_t now_ms);
nlohmann::json stock_adjustment_json(const storage::StockAdjustmentRow& entry);

}  // namespace mv::http
