/*
 * Converts inventory rows into the JSON the interface reads, by two routes. Items, adjustments and
 * expiry counters are built as json objects, with quarters and kobo converted to numbers on the
 * way. The stock value is appended straight to a string, using small helpers that escape text and
 * print amounts with integer arithmetic only. Both routes have to yield the same kind of values:
 * pieces and naira, never the stored quarters or kobo.
 */
#include "features/inventory/inventory_views.h"

#include <charconv>
#include <cstdio>
#include <limits>

#include "domain/money.h"
#include "features/inventory/inventory.h"
#include "features/inventory/inventory_repo.h"
#include "http/views.h"

namespace mv::http {
namespace {

using nlohmann::json;

// Indexed like InventoryItemRow::packages. The suffixes and their order match the list used to
// read item bodies; if the two drift apart, a client that sends back what it read would change the
// wrong package.
const char* const kPackageKeys[storage::kPackageCount] = {"Carton", "Roll", "Pack", "Box"};

double pieces(int64_t quarters) { return domain::quantity_of(domain::Quarters{quarters}); }
// Both branches are wrapped in json because the conditional needs one common type.
json nullable(const std::optional<std::string>& v) { return v ? json(*v) : json(nullptr); }

}  // namespace

// Appends `s` as a JSON string. Runs of plain characters are copied whole:
// a stock list writes tens of thousands of names.
void append_json_string(std::string& out, const std::string& s) {
  out += '"';
  // Start of the run not yet copied; everything before it is already in `out`.
  size_t plain = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // Without the unsigned cast, bytes of multi-byte UTF-8 letters could be negative and pass for
    // control characters. As it is, they are copied unchanged.
    auto c = static_cast<unsigned char>(s[i]);
    if (c != '"' && c != '\\' && c >= 0x20) continue;
    out.append(s, plain, i - plain);
    plain = i + 1;
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else {
      static const char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    }
  }
  // Copies the tail after the last escape; when nothing is left, `plain` equals the size and this
  // adds nothing.
  out.append(s, plain, std::string::npos);
  out += '"';
}

namespace {

// Appends `units` hundredths (kobo) or quarters as an exact decimal number.
void append_fraction(std::string& out, int64_t units, int64_t per) {
  // The sign is written first so that division and remainder work on a non-negative number and the
  // minus survives a whole part of zero: -50 kobo gives "-0.5".
  if (units < 0) {
    out += '-';
    // The most negative value has no positive twin; nothing stored comes near it.
    units =
        units == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max() : -units;
  }
  char buf[24];
  auto end = std::to_chars(buf, buf + sizeof buf, units / per).ptr;
  out.append(buf, end);
  int64_t rest = units % per;
  if (rest == 0) return;
  // Two worked cases: 7 quarters leave 1 and a rest of 3, so 75 hundredths and "1.75"; 12305 kobo
  // leave 123 and a rest of 5, so "123.05".
  int64_t hundredths = per == 4 ? rest * 25 : rest;  // quarters as hundredths
  out += '.';
  out += static_cast<char>('0' + hundredths / 10);
  // Drops a trailing zero: 1250 kobo prints as "12.5". Whole amounts returned earlier and carry no
  // point at all.
  if (hundredths % 10 != 0) out += static_cast<char>('0' + hundredths % 10);
}

}  // namespace

void append_naira(std::string& out, int64_t kobo) { append_fraction(out, kobo, 100); }
void append_pieces(std::string& out, int64_t quarters) { append_fraction(out, quarters, 4); }

json inventory_item_json(const storage::InventoryItemRow& r, int64_t now_ms) {
  // The branch is an object when its name was found and the bare id otherwise, so readers must
  // accept both forms. The name is given under two keys. The category follows the same pattern
  // with one key.
  json branch =
      r.branch_name
          ? json{{"_id", r.branch_id}, {"branchName", *r.branch_name}, {"name", *r.branch_name}}
          : json(r.branch_id);
  json category =
      r.category_name ? json{{"_id", r.category}, {"name", *r.category_name}} : json(r.category);
  auto days = domain::local_days_remaining(r.expiry_date, now_ms);
  json out = {{"_id", r.id},
              {"name", r.name},
              {"branchId", branch},
              {"category", category},
              {"size", r.size},
              {"barcode", nullable(r.barcode)},
              {"barcodeSource", nullable(r.barcode_source)},
              {"totalQuantity", pieces(r.total_quantity_q)}};
  for (int i = 0; i < storage::kPackageCount; ++i) {
    const auto& p = r.packages[i];
    std::string key = kPackageKeys[i];
    out["quantityIn" + key] = pieces(p.quantity_q);
    out["itemsPer" + key] = pieces(p.items_per_q);
    out["piecesPer" + key] = pieces(p.pieces_per_q);
    out["buyingPricePer" + key] = naira(p.buying_kobo);
    out["sellingPricePer" + key] = naira(p.selling_kobo);
  }
  out["quantityInPiece"] = pieces(r.piece_quantity_q);
  out["buyingPricePerPiece"] = naira(r.piece_buying_kobo);
  out["sellingPricePerPiece"] = naira(r.piece_selling_kobo);
  out["batchNumber"] = nullable(r.batch_number);
  out["expiryDate"] = nullable(r.expiry_date);
  out["daysRemaining"] = days ? json(*days) : json(nullptr);
  out["businessId"] = r.business_id;
  out["createdAt"] = iso_time(r.created_at);
  out["updatedAt"] = iso_time(r.updated_at);
  return out;
}

json inventory_items_json(const std::vector<storage::InventoryItemRow>& items, int64_t now_ms) {
  // An empty list must answer [], which a default json value, being null, would not.
  json out = json::array();
  for (const auto& i : items) out.push_back(inventory_item_json(i, now_ms));
  return out;
}

json stock_adjustment_json(const storage::StockAdjustmentRow& e) {
  json out = {{"_id", e.id},
              {"itemId", e.item_id},
              {"adjustmentType", e.adjustment_type},
              {"quantity", pieces(e.quantity_q)},
              {"previousQuantity", pieces(e.previous_q)},
              {"updatedQuantity", pieces(e.updated_q)},
              {"reason", e.reason},
              {"updatedBy", {{"_id", e.user_id}, {"name", e.user_name}}},
              {"createdAt", iso_time(e.created_at)}};
  // Left out entirely when empty, unlike an item's absent codes, which are sent as null.
  if (!e.notes.empty()) out["notes"] = e.notes;
  return out;
}

json expiry_summary_json(const storage::ExpiryCounts& c) {
  return {{"totalMonitored", c.monitored},
          {"expiringIn3Months", c.in_3_months},
          {"expiringIn2Months", c.in_2_months},
          {"expiringIn1Month", c.in_1_month},
          {"expiringIn2Weeks", c.in_2_weeks},
          {"expiringIn1Week", c.in_1_week},
          {"expired", c.expired}};
}

// Writes the JSON by hand, so every text value must pass through append_json_string and each comma
// and brace is this function's own duty.
HttpResponse stock_value_reply(const domain::StockValue& v) {
  std::string out;
  // A size estimate to limit regrowth while appending; longer rows still fit, as the string grows.
  out.reserve(160 + v.items.size() * 160);
  out += "{\"summary\":{\"itemsCount\":";
  out += std::to_string(v.items.size());
  out += ",\"totalQuantity\":";
  append_pieces(out, v.quantity_q);
  out += ",\"totalBuyingValue\":";
  append_naira(out, v.total_kobo);
  out += "},\"items\":[";
  for (size_t i = 0; i < v.items.size(); ++i) {
    const auto& r = v.items[i];
    if (i > 0) out += ',';
    out += "{\"_id\":";
    append_json_string(out, r.id);
    out += ",\"name\":";
    append_json_string(out, r.name);
    out += ",\"category\":";
    append_json_string(out, r.category);
    out += ",\"quantity\":";
    append_pieces(out, r.quantity_q);
    out += ",\"buyingPrice\":";
    append_naira(out, r.buying_kobo);
    out += ",\"sumBuyingPrice\":";
    // value_kobo runs parallel to items: entry i is the value of item i, so both must have the
    // same length and order.
    append_naira(out, v.value_kobo[i]);
    out += '}';
  }
  out += "]}";
  HttpResponse reply;
  reply.body = std::move(out);
  return reply;
}

}  // namespace mv::http
