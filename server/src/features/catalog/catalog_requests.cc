#include "features/catalog/catalog_requests.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "validation/fields.h"

namespace mv::validation {
namespace {

// Prices above this are refused: far beyond any price list, and small enough
// that every hundredth up to it is a whole number a double holds exactly.
constexpr double kMaxPrice = 1e12;

// The price in hundredths, when `price` is the double nearest a decimal of at
// most two places: the nearest whole number of hundredths, divided back,
// must give the very same double. 12.345 or 0.001 fail; 1999.99 passes.
std::optional<int64_t> exact_hundredths(double price) {
  if (!std::isfinite(price) || price < 0 || price > kMaxPrice) return std::nullopt;
  double hundredths = std::round(price * 100.0);
  if (hundredths / 100.0 != price) return std::nullopt;
  return static_cast<int64_t>(hundredths);
}

std::optional<int64_t> read_price(Fields& f, bool required) {
  const nlohmann::json* v = f.opt_any("price");
  if (!v) {
    if (required) f.problem("price is required");
    return std::nullopt;
  }
  if (!v->is_number()) {
    f.problem("price must be a number");
    return std::nullopt;
  }
  auto hundredths = exact_hundredths(v->get<double>());
  if (!hundredths)
    f.problem("price must be a number from 0 to 1000000000000 with at most 2 decimals");
  return hundredths;
}

std::optional<std::string> read_currency(Fields& f) {
  auto code = f.opt_raw("currency", 50);
  if (!code) return std::nullopt;
  bool letters = code->size() == 3;
  for (char ch : *code) letters = letters && ch >= 'A' && ch <= 'Z';
  if (!letters) {
    f.problem("currency must be three upper-case letters, such as NGN");
    return std::nullopt;
  }
  return code;
}

domain::CatalogFields read_item(const nlohmann::json& body, bool creating) {
  Fields f(body);
  domain::CatalogFields item;
  if (creating) {
    item.name = f.text("name", 200);
  } else {
    item.name = f.opt_text("name", 200, true);
  }
  // A description may run over several lines, so it is kept as sent.
  item.description = f.opt_raw("description", 2000);
  item.price_hundredths = read_price(f, creating);
  item.type = f.opt_one_of("type", {"product", "service"});
  item.unit = f.opt_text("unit", 50);
  item.currency = read_currency(f);
  f.done();
  return item;
}

}  // namespace

domain::CatalogFields read_new_catalog_item(const nlohmann::json& body) {
  return read_item(body, true);
}

domain::CatalogFields read_catalog_item_changes(const nlohmann::json& body) {
  return read_item(body, false);
}

}  // namespace mv::validation
