// Stock alerts worked out from the inventory each time they are asked for:
// items that ran out or run low, and items that expired or expire soon. They
// are not stored; an alert disappears once its item is restocked, re-dated or
// removed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/deps.h"
#include "domain/rights.h"
#include "features/inventory/inventory_repo.h"
#include "storage/store.h"

namespace mv::domain {

// Fewer pieces than this is low stock (the stock list's own threshold).
inline constexpr int64_t kLowStockPieces = 20;
// Expiry this many days ahead or nearer raises an alert.
inline constexpr int64_t kExpiryWarningDays = 30;
// Expiry this many days ahead or nearer is urgent.
inline constexpr int64_t kExpiryUrgentDays = 7;

enum class AlertKind { kExpired, kOutOfStock, kExpiringSoon, kLowStock, kExpiring };

struct StockAlert {
  AlertKind kind = AlertKind::kLowStock;
  storage::InventoryItemRow item;
  std::optional<int64_t> days_remaining;  // expiry alerts
};

// The alert's id: its kind and its item, so that it stays the same from one
// read to the next and an alert that grows more urgent is a new one.
std::string alert_id(const StockAlert& alert);

// Every alert of the business, most urgent first: expired, out of stock,
// expiring within a week, low stock, expiring within the month. An alert
// dismissed since its item last changed is left out.
std::vector<StockAlert> stock_alerts(storage::Tx& tx, Deps& deps, const Actor& actor);

// Hides the alert until its item changes (a sale, an adjustment, an edit). An
// id that names no current alert is kept all the same: the desktop deletes
// what it was shown, and the alert is gone either way.
void dismiss_alert(storage::Tx& tx, Deps& deps, const Actor& actor, const std::string& id);

// YYYY-MM-DD of the UTC day `days` after the day of `now_ms`.
std::string iso_day_after(int64_t now_ms, int64_t days);

}  // namespace mv::domain
