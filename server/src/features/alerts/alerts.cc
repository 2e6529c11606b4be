/*
 * Works out a business's stock alerts from its inventory rows at read time and leaves out those it
 * has dismissed. stock_alerts fetches candidate items, turns each into at most one quantity alert
 * and one expiry alert, drops the dismissed ones and sorts the rest by urgency. dismiss_alert
 * stores a time under an alert id, and stock_alerts finds it again by rebuilding the same string
 * with alert_id.
 */
#include "features/alerts/alerts.h"

#include <algorithm>
#include <cstdio>

#include "features/alerts/alert_repo.h"
#include "features/inventory/inventory.h"
#include "features/inventory/inventory_repo.h"
#include "storage/store.h"

namespace mv::domain {
namespace {

// More items than this in alert is a stock list, not a notice; the most
// urgent are what a notification panel can usefully show.
constexpr int64_t kMaxCandidates = 1000;

// The declaration order of AlertKind is the urgency order, so reordering the enum reorders the
// alerts.
int rank(AlertKind k) { return static_cast<int>(k); }

}  // namespace

std::string iso_day_after(int64_t now_ms, int64_t days) {
  // Rounds down before 1970 as well: -1 ms gives (-1 - 86399999) / 86400000 = -1, the day before
  // the epoch, where plain division would give 0.
  int64_t z = (now_ms >= 0 ? now_ms / 86400000 : (now_ms - 86399999) / 86400000) + days;
  // Civil date from days since 1970-01-01 (Howard Hinnant's algorithm).
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = yoe + era * 400;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int64_t d = doy - (153 * mp + 2) / 5 + 1;
  int64_t m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", static_cast<int>(y), static_cast<int>(m),
                static_cast<int>(d));
  return buf;
}

std::string alert_id(const StockAlert& a) {
  const char* prefix = "low-stock-";
  switch (a.kind) {
    case AlertKind::kExpired:
      prefix = "expired-";
      break;
    case AlertKind::kOutOfStock:
      prefix = "out-of-stock-";
      break;
    case AlertKind::kExpiringSoon:
      prefix = "expiring-soon-";
      break;
    case AlertKind::kLowStock:
      prefix = "low-stock-";
      break;
    case AlertKind::kExpiring:
      prefix = "expiring-";
      break;
  }
  // Dismissals are stored under these strings, so changing a prefix would bring dismissed alerts
  // back.
  return prefix + a.item.id;
}

void dismiss_alert(storage::Tx& tx, Deps& deps, const Actor& actor, const std::string& id) {
  tx.get<storage::AlertDismissalRepo>().dismiss(actor.business_id, id, deps.clock.now_ms());
}

std::vector<StockAlert> stock_alerts(storage::Tx& tx, Deps& deps, const Actor& actor) {
  int64_t now = deps.clock.now_ms();
  // Quantities are in quarters, so 20 pieces are compared as 80. The query's limits must stay as
  // wide as the checks below, or alerts go missing.
  auto items = tx.get<storage::InventoryRepo>().alert_candidates(
      actor.business_id, kLowStockPieces * 4, iso_day_after(now, kExpiryWarningDays),
      kMaxCandidates);
  std::vector<StockAlert> out;
  for (const auto& item : items) {
    if (item.total_quantity_q <= 0) {
      out.push_back({AlertKind::kOutOfStock, item, std::nullopt});
    } else if (item.total_quantity_q < kLowStockPieces * 4) {
      out.push_back({AlertKind::kLowStock, item, std::nullopt});
    }
    auto days = days_remaining(item.expiry_date, now);
    if (days && *days <= kExpiryWarningDays) {
      AlertKind kind = *days < 0                    ? AlertKind::kExpired
                       : *days <= kExpiryUrgentDays ? AlertKind::kExpiringSoon
                                                    : AlertKind::kExpiring;
      out.push_back({kind, item, days});
    }
  }
  auto dismissed = tx.get<storage::AlertDismissalRepo>().all(actor.business_id);
  if (!dismissed.empty()) {
    std::erase_if(out, [&](const StockAlert& a) {
      auto it = dismissed.find(alert_id(a));
      // A dismissal holds while it is no older than the item's last change: made at 500, it hides
      // an item updated at 500 but not one updated at 501.
      return it != dismissed.end() && it->second >= a.item.updated_at;
    });
  }
  std::stable_sort(out.begin(), out.end(), [](const StockAlert& a, const StockAlert& b) {
    if (rank(a.kind) != rank(b.kind)) return rank(a.kind) < rank(b.kind);
    if (a.days_remaining != b.days_remaining) return a.days_remaining < b.days_remaining;
    if (a.item.total_quantity_q != b.item.total_quantity_q) {
      return a.item.total_quantity_q < b.item.total_quantity_q;
    }
    return a.item.name < b.item.name;
  });
  return out;
}

}  // namespace mv::domain
