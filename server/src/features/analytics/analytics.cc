/*
 * Keeps running totals of sales and expenses and turns them into the dashboard, the reports and
 * the branch page. On the write side count_sale and count_expense build a signed delta and hand it
 * to AnalyticsRepo; on the read side the figures start from today's local day, read the totals and
 * fill empty periods with zeros. Days are handled as whole numbers since 1970-01-01 and become
 * text for keys and queries. The totals stay right only if a sale or expense is taken out with the
 * values it was added with.
 */
#include "features/analytics/analytics.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "domain/errors.h"
#include "domain/money.h"
#include "features/branches/branch_repo.h"
#include "features/inventory/inventory.h"
#include "features/sales/sales.h"
#include "features/staff/user_repo.h"

namespace mv::domain {
namespace {

constexpr int64_t kDayMs = 86400000;
constexpr int64_t kLagosOffsetMs = 3600000;
constexpr int64_t kSoldAtMemoryMs = 7 * kDayMs;
constexpr int kReportDays = 30;
constexpr int kReportMonths = 12;
constexpr int64_t kMaxReportDays = 366;

struct Civil {
  int year = 1970;
  int month = 1;
  int day = 1;
};

// Rounds toward minus infinity for a positive b, where C++ division rounds toward zero:
// floor_div(-1, 86400000) is -1, so a moment just before 1970 falls on the day before.
int64_t floor_div(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Civil date of a day number since 1970-01-01 (Howard Hinnant's algorithm).
Civil civil_of(int64_t days) {
  // Counts from 0000-03-01 instead, so that a leap day comes last in its year. Day 0 becomes era
  // 4, day 135080 of it, year 369 of the era and day 306 of that year, which gives mp 10 and so
  // January 1.
  days += 719468;
  int64_t era = floor_div(days, 146097);
  int64_t doe = days - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  Civil c;
  c.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  c.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // Years run from March up to here, so January and February belong to the next civil year: 369 +
  // 1600 + 1 = 1970.
  c.year = static_cast<int>(yoe + era * 400 + (c.month <= 2 ? 1 : 0));
  return c;
}

std::string day_text(int64_t days) {
  Civil c = civil_of(days);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", c.year, c.month, c.day);
  return buf;
}

std::string month_text(int year, int month) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d", year, month);
  return buf;
}

int64_t local_day_number(int64_t ms) { return floor_div(ms + kLagosOffsetMs, kDayMs); }

const char* weekday_of(int64_t days) {
  static const char* const kNames[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};
  // Day 0 was a Thursday. Adding 7 keeps the index from going negative: -1 % 7 is -1, which
  // becomes 6, Wed.
  return kNames[((days % 7) + 7) % 7];
}

bool counts(const storage::SaleRow& sale) {
  return sale.status != "Cancelled" && sale.status != "Void";
}

// Largest first, then by name, so equal figures keep one order on both engines.
void sort_by_value(std::vector<storage::NamedTotalRow>& rows) {
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return a.value != b.value ? a.value > b.value : a.name < b.name;
  });
}

// A null row stands for a period without totals and gives zeros under the key. The two profits
// differ: with 500 of sales profit and 200 of expenses, profit_kobo is 300.
PeriodFigure figure_of(std::string key, const storage::PeriodTotalsRow* row) {
  PeriodFigure f;
  f.key = std::move(key);
  if (row) {
    f.sales_kobo = row->sales_kobo;
    f.expenses_kobo = row->expenses_kobo;
    f.sales_count = row->sales_count;
    f.sales_profit_kobo = row->profit_kobo;
    f.profit_kobo = row->profit_kobo - row->expenses_kobo;
  }
  return f;
}

void add_to(PeriodFigure& sum, const PeriodFigure& f) {
  sum.sales_kobo += f.sales_kobo;
  sum.expenses_kobo += f.expenses_kobo;
  sum.sales_count += f.sales_count;
  sum.sales_profit_kobo += f.sales_profit_kobo;
  sum.profit_kobo += f.profit_kobo;
}

// Every day of first..last (day numbers), oldest first, zeros where no totals.
std::vector<PeriodFigure> every_day(const std::vector<storage::PeriodTotalsRow>& rows,
                                    int64_t first, int64_t last) {
  // The map points into rows, which must stay alive until the return; the figures pushed to out
  // are copies.
  std::map<std::string, const storage::PeriodTotalsRow*> by_day;
  for (const auto& r : rows) by_day[r.period] = &r;
  std::vector<PeriodFigure> out;
  for (int64_t d = first; d <= last; ++d) {
    std::string key = day_text(d);
    auto found = by_day.find(key);
    out.push_back(figure_of(key, found == by_day.end() ? nullptr : found->second));
  }
  return out;
}

}  // namespace

namespace {

// The items sold most (by quantity, then revenue), at most `limit`, each under
// the name it was last sold with.
std::vector<TopSeller> top_sellers(const std::vector<storage::ItemDayRow>& rows, size_t limit) {
  std::map<std::string, TopSeller> sellers;
  std::map<std::string, std::string> named_on;
  for (const auto& r : rows) {
    auto& s = sellers[r.item_id];
    s.item_id = r.item_id;
    s.quantity_q += r.quantity_q;
    s.revenue_kobo += r.revenue_kobo;
    // An item not seen yet has an empty date, which sorts before a day's text, so its first row
    // names it. On equal days the later row wins.
    if (r.day >= named_on[r.item_id]) {
      named_on[r.item_id] = r.day;
      s.name = r.name;
    }
  }
  std::vector<TopSeller> out;
  for (auto& [id, s] : sellers) {
    // An item whose sales were all taken back out sums to zero and is dropped.
    if (s.quantity_q > 0) out.push_back(std::move(s));
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    if (a.quantity_q != b.quantity_q) return a.quantity_q > b.quantity_q;
    if (a.revenue_kobo != b.revenue_kobo) return a.revenue_kobo > b.revenue_kobo;
    if (a.name != b.name) return a.name < b.name;
    return a.item_id < b.item_id;
  });
  if (out.size() > limit) out.resize(limit);
  return out;
}

}  // namespace

std::string local_day(int64_t ms) { return day_text(local_day_number(ms)); }

int64_t sale_moment_ms(int64_t received_ms, std::optional<int64_t> sold_at_ms) {
  // Both bounds are inclusive. For a sale received on day 10, a till time on day 4 is kept, while
  // one on day 2 or day 11 gives way to the moment of receipt.
  if (sold_at_ms && *sold_at_ms <= received_ms && *sold_at_ms >= received_ms - kSoldAtMemoryMs) {
    return *sold_at_ms;
  }
  return received_ms;
}

int64_t sale_profit_kobo(const storage::SaleRow& sale) {
  // The order discount comes off once, before the lines. Two units (8 quarters) sold at 1000 and
  // bought at 700, with 50 off the line and 100 off the order, give -100 + 2000 - 50 - 1400 = 450.
  int64_t profit = -sale.global_discount_kobo;
  for (const auto& l : sale.lines) {
    Quarters q{l.quantity_q};
    profit += price_of(q, Kobo{l.selling_kobo}).value - l.discount_kobo -
              price_of(q, Kobo{l.buying_kobo}).value;
  }
  return profit;
}

std::string payment_method_name(const storage::SaleRow& sale) {
  // Checked first, so a split sale is Split whatever its payment_method holds. A method not listed
  // below goes by its stored name.
  if (sale.is_split) return "Split";
  if (sale.payment_method == "cash") return "Cash";
  if (sale.payment_method == "bank") return "Bank Transfer";
  if (sale.payment_method == "partial") return "Partial";
  if (sale.payment_method == "debt") return "Debt";
  return sale.payment_method;
}

void count_sale(storage::Tx& tx, const storage::SaleRow& sale, int sign) {
  // To take a sale out, pass it as it stood when it was added. Once its status is Cancelled this
  // returns before anything is subtracted, and a changed sold_at or method would subtract from
  // another day or method.
  if (!counts(sale)) return;
  storage::SaleTotalsDelta d;
  d.business_id = sale.business_id;
  d.branch_id = sale.branch_id;
  d.day = local_day(sale.sold_at);
  d.method = payment_method_name(sale);
  d.sales_kobo = sign * sale.total_kobo;
  d.profit_kobo = sign * sale_profit_kobo(sale);
  d.count = sign;
  // One row per item: an item sold in two packages is one top seller.
  std::map<std::string, size_t> at;
  for (const auto& l : sale.lines) {
    // The order discount is not spread over the items: it lowers the sale's profit but no item's
    // revenue.
    int64_t revenue =
        price_of(Quarters{l.quantity_q}, Kobo{l.selling_kobo}).value - l.discount_kobo;
    // The map holds the item's index in d.items, taken before the push. An index stays valid when
    // the vector grows, where a pointer might not.
    auto [it, added] = at.emplace(l.item_id, d.items.size());
    if (added) d.items.push_back({l.item_id, l.name, 0, 0});
    auto& item = d.items[it->second];
    item.quantity_q += sign * l.quantity_q;
    item.revenue_kobo += sign * revenue;
  }
  tx.get<storage::AnalyticsRepo>().add_sale(d);
}

void count_expense(storage::Tx& tx, const storage::ExpenseRow& expense, int sign) {
  storage::ExpenseTotalsDelta d;
  d.business_id = expense.business_id;
  d.branch_id = expense.branch_id;
  // An expense carries its own date, so its first ten characters are the day and no time zone
  // shift applies.
  d.day = expense.date.substr(0, 10);
  d.category = expense.category;
  d.amount_kobo = sign * expense.amount_kobo;
  tx.get<storage::AnalyticsRepo>().add_expense(d);
}

std::optional<std::string> figures_branch(storage::Tx& tx, const Actor& actor,
                                          const std::optional<std::string>& asked) {
  // Existence is checked before reach, so an unknown branch is kNotFound even for staff tied to
  // another one.
  if (asked && !tx.get<storage::BranchRepo>().find(actor.business_id, *asked)) {
    fail(ErrorKind::kNotFound, "Branch not found.");
  }
  return branch_in_reach(tx, actor, asked);
}

Dashboard dashboard(storage::Tx& tx, Deps& deps, const Actor& actor,
                    const std::optional<std::string>& branch_id) {
  auto& repo = tx.get<storage::AnalyticsRepo>();
  int64_t today = local_day_number(deps.clock.now_ms());
  std::string first = day_text(today - 6);
  std::string last = day_text(today);
  Dashboard out;

  auto week = every_day(repo.days(actor.business_id, branch_id, first, last), today - 6, today);
  for (size_t i = 0; i < week.size(); ++i) {
    out.week.push_back(
        {week[i].key, weekday_of(today - 6 + static_cast<int64_t>(i)), week[i].sales_kobo});
  }
  // every_day gave seven entries with today last, so back() exists. The profit shown is before
  // expenses.
  out.today_sales_kobo = week.back().sales_kobo;
  out.today_profit_kobo = week.back().sales_profit_kobo;
  out.today_count = week.back().sales_count;

  out.top_sellers = top_sellers(repo.items(actor.business_id, branch_id, first, last), 5);

  out.item_count = repo.item_count(actor.business_id, branch_id);
  std::map<std::string, int64_t> categories;
  for (const auto& c : repo.item_categories(actor.business_id, branch_id)) {
    categories[c.name.empty() ? "Uncategorized" : c.name] += c.value;
  }
  for (const auto& [name, value] : categories) out.categories.push_back({name, value});
  sort_by_value(out.categories);
  return out;
}

Reports aggregated_reports(storage::Tx& tx, Deps& deps, const Actor& actor,
                           const std::optional<std::string>& branch_id) {
  auto& repo = tx.get<storage::AnalyticsRepo>();
  int64_t today = local_day_number(deps.clock.now_ms());
  Civil now = civil_of(today);
  Reports out;
  out.summary.key = "all";

  // Thirty days counting today start at today - 29. They are built oldest first and then copied in
  // reverse.
  auto daily = every_day(
      repo.days(actor.business_id, branch_id, day_text(today - kReportDays + 1), day_text(today)),
      today - kReportDays + 1, today);
  out.daily.assign(daily.rbegin(), daily.rend());

  auto months = repo.months(actor.business_id, branch_id);
  // Points into months, which must not change while the map is in use.
  std::map<std::string, const storage::PeriodTotalsRow*> by_month;
  std::map<int, PeriodFigure> by_year;
  for (const auto& m : months) {
    by_month[m.period] = &m;
    PeriodFigure f = figure_of(m.period, &m);
    add_to(out.summary, f);
    int year = std::atoi(m.period.substr(0, 4).c_str());
    add_to(by_year[year], f);
  }
  int year = now.year;
  int month = now.month;
  for (int i = 0; i < kReportMonths; ++i) {
    std::string key = month_text(year, month);
    auto found = by_month.find(key);
    out.monthly.push_back(figure_of(key, found == by_month.end() ? nullptr : found->second));
    // January steps back to December of the year before: from 2025-02 the keys run 2025-02,
    // 2025-01, 2024-12 and so on down to 2024-03.
    if (--month == 0) {
      month = 12;
      --year;
    }
  }
  // The map is ordered, so begin() is the earliest year with totals. In the loop by_year[y] gives
  // zeros for a year in between that has none.
  int first_year = by_year.empty() ? now.year : std::min(by_year.begin()->first, now.year);
  for (int y = now.year; y >= first_year; --y) {
    PeriodFigure f = by_year[y];
    f.key = std::to_string(y);
    out.yearly.push_back(f);
  }

  out.payment_methods = repo.methods(actor.business_id, branch_id);
  sort_by_value(out.payment_methods);
  out.expense_categories = repo.expense_categories(actor.business_id, branch_id);
  // Taking expenses back out can leave a category at 0, which is not worth a row.
  std::erase_if(out.expense_categories, [](const auto& c) { return c.value == 0; });
  sort_by_value(out.expense_categories);
  return out;
}

SalesReport sales_report(storage::Tx& tx, Deps& deps, const Actor& actor,
                         const std::optional<std::string>& branch_id,
                         const std::optional<std::string>& from,
                         const std::optional<std::string>& to) {
  int64_t today = local_day_number(deps.clock.now_ms());
  auto day_number = [](const std::optional<std::string>& text, int64_t fallback,
                       const char* which) {
    if (!text) return fallback;
    auto start = day_start_ms(*text);
    if (!start) fail(ErrorKind::kInvalid, std::string(which) + " must be a date (YYYY-MM-DD).");
    return *start / kDayMs;
  };
  // `to` is settled first because `from` defaults to 29 days before it: 2024-03-31 alone gives
  // 2024-03-02.
  int64_t last = day_number(to, today, "to");
  int64_t first = day_number(from, last - kReportDays + 1, "from");
  if (last < first) fail(ErrorKind::kInvalid, "to must not come before from.");
  // Both ends count, hence the + 1: 2024-01-01 to 2024-12-31 is 366 days and passes.
  if (last - first + 1 > kMaxReportDays) {
    fail(ErrorKind::kInvalid, "A report covers at most 366 days.");
  }
  SalesReport out;
  out.from = day_text(first);
  out.to = day_text(last);
  out.days = every_day(
      tx.get<storage::AnalyticsRepo>().days(actor.business_id, branch_id, out.from, out.to), first,
      last);
  for (const auto& d : out.days) add_to(out.total, d);
  return out;
}

BranchFigures branch_figures(storage::Tx& tx, Deps& deps, const Actor& actor,
                             const std::string& branch_id) {
  auto branch = tx.get<storage::BranchRepo>().find(actor.business_id, branch_id);
  if (!branch) fail(ErrorKind::kNotFound, "Branch not found.");
  auto& repo = tx.get<storage::AnalyticsRepo>();
  BranchFigures out;
  for (const auto& m : repo.months(actor.business_id, branch_id)) {
    out.revenue_kobo += m.sales_kobo;
    // Profit of the sales alone: expenses are not taken off here, unlike in the profit_kobo of the
    // week's figures.
    out.profit_kobo += m.profit_kobo;
    out.sales_count += m.sales_count;
  }
  out.staff_count = tx.get<storage::UserRepo>().count_in_branch(actor.business_id, branch_id);
  int64_t today = local_day_number(deps.clock.now_ms());
  out.week =
      every_day(repo.days(actor.business_id, branch_id, day_text(today - 6), day_text(today)),
                today - 6, today);
  out.top_items =
      top_sellers(repo.items(actor.business_id, branch_id,
                             day_text(today - BranchFigures::kTopItemDays + 1), day_text(today)),
                  BranchFigures::kTopItems);
  storage::SaleFilter recent;
  recent.branch_id = branch_id;
  PageRequest first_page;
  first_page.limit = BranchFigures::kRecentSales;
  out.recent_sales = list_sales(tx, actor, recent, first_page).rows;
  return out;
}

}  // namespace mv::domain
