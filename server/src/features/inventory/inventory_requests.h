// Inventory requests: item bodies, stock adjustments, barcode changes, the
// list query and the label's copies.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "features/inventory/inventory.h"
#include "features/inventory/inventory_repo.h"

namespace mv::validation {

// Labels per PDF. The print dialog offers 1 to 100; more is refused rather
// than rendered.
inline constexpr int kMaxLabelCopies = 100;

// Create (`creating`: name and branchId required) or update body.
domain::ItemFields read_item(const nlohmann::json& body, bool creating);
domain::StockAdjustment read_adjustment(const nlohmann::json& body);
// `barcode` and `barcodeSource`, each a string or null.
std::pair<std::optional<std::string>, std::optional<std::string>> read_barcode_change(
    const nlohmann::json& body);

using QueryValue = std::optional<std::string>;
storage::InventoryFilter read_inventory_filter(const QueryValue& search, const QueryValue& category,
                                               const QueryValue& branch_id,
                                               const QueryValue& barcode_status,
                                               const QueryValue& barcode_source);
// `copies` from the query: 1 when absent.
int read_copies(const QueryValue& copies);

}  // namespace mv::validation
