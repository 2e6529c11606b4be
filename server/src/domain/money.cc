#include "domain/money.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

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
  // The noise (reading the decimal, then scaling) is a few units in the last
  // place of `scaled`; a wider, fixed share would let 12000.005 pass as a
  // whole number of kobo once amounts are large.
  double noise = 8 * std::numeric_limits<double>::epsilon() * std::max(1.0, std::fabs(scaled));
  if (std::fabs(scaled - rounded) > noise) return std::nullopt;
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

std::string naira_text(Kobo k) {
  // Unsigned, so the most negative amount has a magnitude too.
  uint64_t magnitude = static_cast<uint64_t>(k.value);
  if (k.value < 0) magnitude = 0 - magnitude;
  std::string digits = std::to_string(magnitude / 100);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  std::string out = (k.value < 0 ? "-\u20a6" : "\u20a6") + grouped;
  if (uint64_t rest = magnitude % 100; rest != 0) {
    out += '.';
    out += static_cast<char>('0' + rest / 10);
    out += static_cast<char>('0' + rest % 10);
  }
  return out;
}

double naira_of(Kobo k) { return static_cast<double>(k.value) / 100.0; }
double quantity_of(Quarters q) { return static_cast<double>(q.value) / 4.0; }

}  // namespace mv::domain
