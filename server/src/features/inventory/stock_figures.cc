/*
 * Works out the pages and counts of the expiry watch and the value of the stock on hand, reading
 * through the repositories of the caller's transaction. Each of the three figures settles its
 * branch through stock_branch before it queries stock, so an actor's reach limits what is read.
 * Days are worked out from one clock reading per call and passed to the SQL as date texts.
 */
#include "features/inventory/stock_figures.h"

#include <limits>

#include "domain/errors.h"
#include "domain/money.h"
#include "features/analytics/analytics.h"
#include "features/branches/branch_repo.h"
#include "features/inventory/inventory.h"

namespace mv::domain {
namespace {

constexpr int64_t kDayMs = 86400000;

// The Lagos day `days` after today.
std::string day_after(int64_t now_ms, int64_t days) { return local_day(now_ms + days * kDayMs); }

// The expiry dates a range covers, both ends included.
void narrow_to_range(storage::ExpiryFilter& f, const std::string& range, int64_t now_ms) {
  std::string today = day_after(now_ms, 0);
  if (range == "expired") {
    // Yesterday is the inclusive end and from_day stays open, so an item expiring today is left
    // out, as in the summary's own count of expired items.
    f.to_day = day_after(now_ms, -1);
    return;
  }
  int64_t days = 0;
  if (range == "1w") days = 7;
  if (range == "2w") days = 14;
  if (range == "1m") days = 30;
  if (range == "2m") days = 60;
  if (range == "3m") days = 90;
  // A days of 0 marks a name that matched nothing, so a new range needs a length other than 0.
  if (days == 0) fail(ErrorKind::kInvalid, "range must be one of: expired, 1w, 2w, 1m, 2m, 3m");
  f.from_day = today;
  // Both ends count, so "1w" asked on 1 March covers eight dates, 1 to 8 March.
  f.to_day = day_after(now_ms, days);
}

}  // namespace

std::optional<std::string> stock_branch(storage::Tx& tx, const Actor& actor,
                                        const std::optional<std::string>& asked) {
  if (asked && !tx.get<storage::BranchRepo>().find(actor.business_id, *asked)) {
    fail(ErrorKind::kNotFound, "Branch not found.");
  }
  return branch_in_reach(tx, actor, asked);
}

ExpiryPage expiry_list(storage::Tx& tx, Deps& deps, const Actor& actor, const ExpiryQuery& query,
                       const PageRequest& page) {
  storage::ExpiryFilter f;
  f.category = query.category;
  f.search = query.search;
  // "all" is the same as no range.
  if (query.range && *query.range != "all") narrow_to_range(f, *query.range, deps.clock.now_ms());
  f.branch_id = stock_branch(tx, actor, query.branch_id);
  auto& figures = tx.get<storage::StockFiguresRepo>();
  ExpiryPage out;
  // The count and the ids must take the same filter, or the page figures would not match the rows.
  out.meta = page_meta(figures.expiry_count(actor.business_id, f), page);
  auto& items = tx.get<storage::InventoryRepo>();
  for (const auto& id : figures.expiry_ids(actor.business_id, f, page.offset(), page.limit)) {
    // Rows keep the order of the ids; an id whose item is not found is skipped, leaving the page
    // one row short.
    if (auto item = items.find(actor.business_id, id)) out.rows.push_back(std::move(*item));
  }
  return out;
}

storage::ExpiryCounts expiry_summary(storage::Tx& tx, Deps& deps, const Actor& actor,
                                     const std::optional<std::string>& branch_id) {
  int64_t now = deps.clock.now_ms();
  storage::ExpiryWindows w{day_after(now, 0),  day_after(now, 7),  day_after(now, 14),
                           day_after(now, 30), day_after(now, 60), day_after(now, 90)};
  return tx.get<storage::StockFiguresRepo>().expiry_counts(actor.business_id,
                                                           stock_branch(tx, actor, branch_id), w);
}

StockValue stock_value(storage::Tx& tx, const Actor& actor,
                       const std::optional<std::string>& branch_id) {
  __extension__ typedef __int128 Wide;
  StockValue out;
  out.items = tx.get<storage::StockFiguresRepo>().in_stock(actor.business_id,
                                                           stock_branch(tx, actor, branch_id));
  Wide total = 0;
  Wide quantity = 0;
  out.value_kobo.reserve(out.items.size());
  // Six quarters at 101 kobo make 606; adding 2 and dividing by 4 gives 152, for an exact 151.5.
  for (const auto& r : out.items) {
    // Quarters × kobo per piece, rounded half up to the kobo; 128 bits so no
    // product or sum can wrap.
    Wide v = (static_cast<Wide>(r.quantity_q) * r.buying_kobo + 2) / 4;
    constexpr Wide kMax = std::numeric_limits<int64_t>::max();
    out.value_kobo.push_back(static_cast<int64_t>(v > kMax ? kMax : v));
    // Adds the rounded value before its cap, so only the final total is cut to 64 bits.
    total += v;
    quantity += r.quantity_q;
  }
  constexpr Wide kMax = std::numeric_limits<int64_t>::max();
  out.total_kobo = static_cast<int64_t>(total > kMax ? kMax : total);
  out.quantity_q = static_cast<int64_t>(quantity > kMax ? kMax : quantity);
  return out;
}

}  // namespace mv::domain
