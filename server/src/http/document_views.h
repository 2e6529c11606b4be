// Invoices, estimates, expenses and stock alerts as the interface reads them.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "domain/alerts.h"
#include "storage/repositories.h"

namespace mv::http {

// The document as the desktop sent it: `id` (and `_id`) is its own number.
nlohmann::json document_json(const storage::DocumentRow& d);
nlohmann::json documents_json(const std::vector<storage::DocumentRow>& rows);
nlohmann::json expense_json(const storage::ExpenseRow& e);
nlohmann::json expenses_json(const std::vector<storage::ExpenseRow>& rows);
// In the shape of a notification (`id`, `type`, `icon`, `message`, `time`,
// `read`), with the item it is about beside it.
nlohmann::json alert_json(const domain::StockAlert& a);

}  // namespace mv::http
