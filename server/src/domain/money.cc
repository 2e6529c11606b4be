#include "domain/money.h"

#include <cmath>

namespace mv::domain {
namespace {

__extension__ typedef __int128 Wide;

// Beyond this a double no longer holds every kobo exactly.
constexpr double kLimit = 9.0e13;

std::optional<int64_t> scaled_exactly(double x, double scale) {
  if (!std::isfinite(x) || std::fabs(x) > kLimit / scale) return std::nullopt;
  double scaled = x * scale;
  double rounded = std::round(scaled);
  // Decimal input such as 0.1 or 19.99 is never exact in binary; accept what
  // lies within rounding noise of a whole number and refuse real fractions.
  if (std::fabs(scaled - rounded) > 1e-6 * std::max(1.0, std::fabs(scaled))) return std::nullopt;
  return static_cast<int64_t>(rounded);
}

}  // namespace

std::optional<Kobo> kobo_from_naira(double naira) {
  auto v = scaled_exactly(naira, 100.0);
  if (!v) return std::nullopt;
  return Kobo{*v};
}

std::optional<Quarters> quarters_from_quantity(double quantity) {
  auto v = scaled_exactly(quantity, 4.0);
  if (!v) return std::nullopt;
  return Quarters{*v};
}

Kobo price_of(Quarters q, Kobo unit_price) {
  // q/4 units × price; integer arithmetic with rounding half away from zero.
  Wide num = static_cast<Wide>(q.value) * unit_price.value;
  Wide half = num >= 0 ? 2 : -2;
  return Kobo{static_cast<int64_t>((num + half) / 4)};
}

double naira_of(Kobo k) { return static_cast<double>(k.value) / 100.0; }
double quantity_of(Quarters q) { return static_cast<double>(q.value) / 4.0; }

}  // namespace mv::domain
