/*
 * Adds up what each item sold over a span of Lagos days. The optional day texts become a half-open
 * range of moments, the repo returns one row per item and package type in that range, and the rows
 * are merged into one sum per item. Sums stay in 128 bits until the end, where they are clamped
 * into the 64-bit result and sorted.
 */
#include "features/sales/sold_items.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "domain/errors.h"
#include "features/inventory/stock_figures.h"
#include "features/sales/sales.h"
#include "features/sales/sold_items_repo.h"

namespace mv::domain {
namespace {

constexpr int64_t kDayMs = 86400000;
// Lagos is one hour ahead of UTC all year, so its 1 May begins at 23:00 UTC on 30 April.
constexpr int64_t kLagosOffsetMs = 3600000;

__extension__ typedef __int128 Wide;

int64_t clamp(Wide v) {
  constexpr Wide kMax = std::numeric_limits<int64_t>::max();
  constexpr Wide kMin = std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v > kMax ? kMax : v < kMin ? kMin : v);
}

// The first moment (ms) of a Lagos day.
int64_t lagos_day_start(const std::optional<std::string>& day, const char* which) {
  auto start = day ? day_start_ms(*day) : std::nullopt;
  if (!start) fail(ErrorKind::kInvalid, std::string(which) + " must be a date (YYYY-MM-DD).");
  return *start - kLagosOffsetMs;
}

struct Sums {
  SoldItem item;
  Wide quantity_q = 0;
  Wide amount = 0;
  Wide profit = 0;
};

}  // namespace

SoldItems sold_items(storage::Tx& tx, const Actor& actor,
                     const std::optional<std::string>& branch_id,
                     const std::optional<std::string>& start_day,
                     const std::optional<std::string>& end_day) {
  int64_t from =
      start_day ? lagos_day_start(start_day, "startDate") : std::numeric_limits<int64_t>::min();
  // The end day is inclusive, so the range stops where the next day starts. One day given as both
  // start and end spans 24 hours.
  int64_t to =
      end_day ? lagos_day_start(end_day, "endDate") + kDayMs : std::numeric_limits<int64_t>::max();
  if (start_day && end_day && to <= from) {
    fail(ErrorKind::kInvalid, "endDate must not come before startDate.");
  }
  auto branch = stock_branch(tx, actor, branch_id);
  auto rows = tx.get<storage::SoldItemsRepo>().sold(actor.business_id, branch, from, to);
  // An item sold by the piece and by the carton comes as two rows: one sum.
  std::vector<Sums> sums;
  sums.reserve(rows.size());
  // The keys point into the strings of `rows`, so item_id is copied below, never moved.
  std::unordered_map<std::string_view, size_t> by_item;
  by_item.reserve(rows.size());
  for (auto& r : rows) {
    auto [at, added] = by_item.try_emplace(r.item_id, sums.size());
    if (added) {
      Sums& fresh = sums.emplace_back();
      fresh.item.item_id = r.item_id;
      fresh.item.name = r.name ? std::move(*r.name) : std::move(r.sold_name);
      // Moving the string out of r.name leaves the optional engaged, so this test still tells a
      // live item from a gone one.
      fresh.item.category = r.name ? std::move(r.category) : std::move(r.sold_category);
      fresh.item.selling_kobo = r.selling_kobo;
    }
    Sums& s = sums[at->second];
    // Pieces: packages × pieces in one package (one when the item gives none).
    Wide per = r.package_type == "piece" || r.items_per_q <= 0 ? 4 : r.items_per_q;
    // 1.5 cartons of 12 pieces: (6 × 48 + 2) / 4 = 72 quarters, which is 18 pieces.
    s.quantity_q += (static_cast<Wide>(r.quantity_q) * per + 2) / 4;
    s.amount += r.amount_kobo;
    s.profit += static_cast<Wide>(r.amount_kobo) - r.cost_kobo;
  }
  SoldItems out;
  Wide quantity = 0;
  Wide amount = 0;
  Wide profit = 0;
  out.items.reserve(sums.size());
  for (auto& s : sums) {
    s.item.quantity_q = clamp(s.quantity_q);
    s.item.amount_kobo = clamp(s.amount);
    s.item.profit_kobo = clamp(s.profit);
    // Totals add the unclamped sums, so clamping one item does not shift them.
    quantity += s.quantity_q;
    amount += s.amount;
    profit += s.profit;
    out.items.push_back(std::move(s.item));
  }
  out.quantity_q = clamp(quantity);
  out.amount_kobo = clamp(amount);
  out.profit_kobo = clamp(profit);
  std::sort(out.items.begin(), out.items.end(), [](const SoldItem& a, const SoldItem& b) {
    if (a.amount_kobo != b.amount_kobo) return a.amount_kobo > b.amount_kobo;
    if (a.name != b.name) return a.name < b.name;
    return a.item_id < b.item_id;
  });
  return out;
}

}  // namespace mv::domain
