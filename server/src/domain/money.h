// Exact amounts. The wire carries naira and quantities as JSON numbers; inside
// the service money is a whole number of kobo and a quantity a whole number of
// quarters, so sums never drift. Every record with an amount or a quantity uses
// these types, and validation/json_reader.h is the only place that converts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace mv::domain {

struct Kobo {
  int64_t value = 0;
  friend bool operator==(Kobo, Kobo) = default;
  // clang-tidy 14 reads the defaulted <=> as a comparison with a literal 0.
  friend auto operator<=>(Kobo, Kobo) = default;  // NOLINT(modernize-use-nullptr)
  Kobo operator+(Kobo o) const { return {value + o.value}; }
  Kobo operator-(Kobo o) const { return {value - o.value}; }
};

struct Quarters {
  int64_t value = 0;
  friend bool operator==(Quarters, Quarters) = default;
  friend auto operator<=>(Quarters, Quarters) = default;  // NOLINT(modernize-use-nullptr)
};

// None when `naira` has more than two decimals or is out of range.
std::optional<Kobo> kobo_from_naira(double naira);
// None when `quantity` is not a whole number of quarters or is out of range.
std::optional<Quarters> quarters_from_quantity(double quantity);

// Price of `q` at `unit_price` per whole unit, rounded half away from zero to the kobo.
Kobo price_of(Quarters q, Kobo unit_price);

double naira_of(Kobo k);
// "₦1,250" or "₦83.33": grouped thousands, kobo only when there are any; for
// what people read (messages, labels).
std::string naira_text(Kobo k);
double quantity_of(Quarters q);

}  // namespace mv::domain
