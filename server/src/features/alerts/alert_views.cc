/*
 * Turns a stock alert into the JSON object sent to clients. The alert's kind first selects a code,
 * severity, icon, message and date, and these are then joined with the item's own fields and the
 * alert's id.
 */
#include "features/alerts/alert_views.h"

#include <cstdio>

#include "domain/money.h"
#include "http/views.h"

namespace mv::http {

using nlohmann::json;

namespace {

// Pieces as a person writes them: "12", "12.5", "0.25".
std::string pieces_text(int64_t quarters) {
  char buf[32];
  // Quantities are counted in quarters: 48 gives "12" and 50 gives "12.5". Whole numbers are
  // printed as integers because %g would write a million as 1e+06.
  if (quarters % 4 == 0) {
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(quarters / 4));
  } else {
    std::snprintf(buf, sizeof buf, "%g", domain::quantity_of(domain::Quarters{quarters}));
  }
  return buf;
}

struct AlertText {
  const char* code;
  const char* type;
  const char* icon;
  std::string message;
  std::string time;
};

AlertText alert_text(const domain::StockAlert& a) {
  const std::string& name = a.item.name;
  const std::string expiry = a.item.expiry_date.value_or("");
  const int64_t days = a.days_remaining.value_or(0);
  switch (a.kind) {
    case domain::AlertKind::kOutOfStock:
      // The first ten characters of an ISO time are its date, the same form of value the expiry
      // alerts put in `time`.
      return {"OUT_OF_STOCK", "danger", "Package", name + " is out of stock.",
              iso_time(a.item.updated_at).substr(0, 10)};
    case domain::AlertKind::kLowStock:
      return {"LOW_STOCK", "warning", "Package",
              name + " is running low: " + pieces_text(a.item.total_quantity_q) + " left.",
              iso_time(a.item.updated_at).substr(0, 10)};
    case domain::AlertKind::kExpired:
      return {"EXPIRED", "danger", "History", name + " expired on " + expiry + ".", expiry};
    case domain::AlertKind::kExpiringSoon:
    // Both kinds share code and wording and differ only in severity. With 0 days left the text
    // says "today", with 1 "tomorrow", with 5 "in 5 days".
    case domain::AlertKind::kExpiring: {
      std::string when = days == 0   ? "today"
                         : days == 1 ? "tomorrow"
                                     : "in " + std::to_string(days) + " days";
      return {"EXPIRING", a.kind == domain::AlertKind::kExpiringSoon ? "danger" : "warning",
              "History", name + " expires " + when + " (" + expiry + ").", expiry};
    }
  }
  // Reached only when the kind matches none of the cases above.
  return {"LOW_STOCK", "info", "Info", name, ""};
}

}  // namespace

json alert_json(const domain::StockAlert& a) {
  AlertText t = alert_text(a);
  std::string id = domain::alert_id(a);
  json out = {{"_id", id},
              {"id", id},
              {"kind", t.code},
              {"type", t.type},
              {"icon", t.icon},
              {"message", t.message},
              {"time", t.time},
              {"read", false},
              {"itemId", a.item.id},
              {"itemName", a.item.name},
              {"branchId", a.item.branch_id},
              {"totalQuantity", domain::quantity_of(domain::Quarters{a.item.total_quantity_q})},
              {"expiryDate", a.item.expiry_date ? json(*a.item.expiry_date) : json(nullptr)}};
  // A missing value is sent as null, so the key is present either way and 0 still means today.
  out["daysRemaining"] = a.days_remaining ? json(*a.days_remaining) : json(nullptr);
  return out;
}

}  // namespace mv::http
