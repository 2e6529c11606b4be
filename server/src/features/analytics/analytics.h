// The figures of the dashboard and the reports, in the business's local time
// (Africa/Lagos: UTC+1 all year, no daylight saving; a local day runs from
// 23:00 UTC of the day before). They are read from stored totals (see
// analytics_repo.h) that every write storing a sale or an expense keeps right
// in the same transaction, through count_sale and count_expense.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/deps.h"
#include "domain/rights.h"
#include "features/analytics/analytics_repo.h"
#include "features/expenses/expense_repo.h"
#include "features/sales/sale_repo.h"
#include "features/sales/sales.h"
#include "storage/store.h"

namespace mv::domain {

// The local day (YYYY-MM-DD) of a moment in ms since the epoch.
std::string local_day(int64_t ms);
// The moment a sale counts at: when the till rang it up, if that lies within
// the 7 days before the service received it, else the moment it was received.
int64_t sale_moment_ms(int64_t received_ms, std::optional<int64_t> sold_at_ms);
// The profit of a sale: each line's amount less its discount less what it cost
// (its buying price for the quantity), less the order discount.
int64_t sale_profit_kobo(const storage::SaleRow& sale);
// "Cash", "Bank Transfer", "Split", "Partial" or "Debt".
std::string payment_method_name(const storage::SaleRow& sale);

// Adds the sale (sign 1) to the stored totals, or takes it back out (-1).
// A cancelled or void sale counts for nothing.
void count_sale(storage::Tx& tx, const storage::SaleRow& sale, int sign);
// Adds the expense (sign 1) to the stored totals, or takes it back out (-1):
// an edit is the old expense taken out and the new one added.
void count_expense(storage::Tx& tx, const storage::ExpenseRow& expense, int sign);

struct DayFigure {
  std::string date;     // YYYY-MM-DD
  std::string weekday;  // Mon .. Sun
  int64_t sales_kobo = 0;
};

struct TopSeller {
  std::string item_id;
  std::string name;
  int64_t quantity_q = 0;
  int64_t revenue_kobo = 0;
};

struct Dashboard {
  int64_t today_sales_kobo = 0;
  int64_t today_profit_kobo = 0;
  int64_t today_count = 0;
  int64_t item_count = 0;
  std::vector<DayFigure> week;                     // 7 days, oldest first, today last
  std::vector<TopSeller> top_sellers;              // at most 5
  std::vector<storage::NamedTotalRow> categories;  // most items first
};

// A period of the reports: its key (YYYY-MM-DD, YYYY-MM or YYYY), its sales,
// expenses and profit (sales profit less expenses), and its number of sales.
struct PeriodFigure {
  std::string key;
  int64_t sales_kobo = 0;
  int64_t expenses_kobo = 0;
  int64_t profit_kobo = 0;
  int64_t sales_count = 0;
  int64_t sales_profit_kobo = 0;  // before expenses
};

struct Reports {
  PeriodFigure summary;               // over all time
  std::vector<PeriodFigure> daily;    // last 30 days incl. today, newest first
  std::vector<PeriodFigure> monthly;  // last 12 months incl. this one, newest first
  std::vector<PeriodFigure> yearly;   // from the first year with figures, newest first
  std::vector<storage::NamedTotalRow> payment_methods;     // most first
  std::vector<storage::NamedTotalRow> expense_categories;  // most first
};

struct SalesReport {
  std::string from;
  std::string to;
  PeriodFigure total;
  std::vector<PeriodFigure> days;  // oldest first, every day of the range
};

// The branch the figures cover: for staff tied to a branch, their own (another
// one asked for is kForbidden); for others the one asked for, or every branch.
// A branch the business does not have is kNotFound.
std::optional<std::string> figures_branch(storage::Tx& tx, const Actor& actor,
                                          const std::optional<std::string>& asked);

Dashboard dashboard(storage::Tx& tx, Deps& deps, const Actor& actor,
                    const std::optional<std::string>& branch_id);
Reports aggregated_reports(storage::Tx& tx, Deps& deps, const Actor& actor,
                           const std::optional<std::string>& branch_id);
// `from`/`to`: local days, inclusive; none: the last 30 days. kInvalid when a
// day is not a real date, `to` comes before `from`, or the range is longer
// than 366 days.
SalesReport sales_report(storage::Tx& tx, Deps& deps, const Actor& actor,
                         const std::optional<std::string>& branch_id,
                         const std::optional<std::string>& from,
                         const std::optional<std::string>& to);

// What the branch page shows of one branch: its sales over all time, its
// staff, its last seven local days (oldest first), the items it sold most in
// the last 30 days and its newest sales. kNotFound for a branch that is not
// the business's.
struct BranchFigures {
  static constexpr int64_t kTopItemDays = 30;
  static constexpr size_t kTopItems = 5;
  static constexpr int64_t kRecentSales = 5;
  int64_t revenue_kobo = 0;
  int64_t profit_kobo = 0;
  int64_t sales_count = 0;
  int64_t staff_count = 0;
  std::vector<PeriodFigure> week;
  std::vector<TopSeller> top_items;
  std::vector<SaleView> recent_sales;
};
BranchFigures branch_figures(storage::Tx& tx, Deps& deps, const Actor& actor,
                             const std::string& branch_id);

}  // namespace mv::domain
