// The stored totals the figures are read from, and their repository. The
// totals are kept per business, branch and local day (Africa/Lagos) by the same
// write that stores a sale or an expense, so reading a year of figures reads a
// few hundred rows whatever the number of sales. Amounts are whole kobo and
// quantities whole quarters (see domain/money.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mv::storage {

// What one sale (or, with every figure negated, its removal) adds to the totals.
struct SaleTotalsDelta {
  struct Item {
    std::string item_id;
    std::string name;
    int64_t quantity_q = 0;
    int64_t revenue_kobo = 0;  // after its line discount
  };
  std::string business_id;
  std::string branch_id;
  std::string day;     // local YYYY-MM-DD of its moment of sale
  std::string method;  // Cash | Bank Transfer | Split | Partial | Debt
  int64_t sales_kobo = 0;
  int64_t profit_kobo = 0;
  int64_t count = 0;  // 1, or -1 when taken back out
  std::vector<Item> items;
};

// What one expense (or its removal, negated) adds to the totals.
struct ExpenseTotalsDelta {
  std::string business_id;
  std::string branch_id;
  std::string day;  // the expense's own date
  std::string category;
  int64_t amount_kobo = 0;
};

// The totals of one period: a day (YYYY-MM-DD) or a month (YYYY-MM).
struct PeriodTotalsRow {
  std::string period;
  int64_t sales_kobo = 0;
  int64_t profit_kobo = 0;  // of the sales alone, before expenses
  int64_t sales_count = 0;
  int64_t expenses_kobo = 0;
};

struct ItemDayRow {
  std::string item_id;
  std::string name;  // as last sold that day
  std::string day;
  int64_t quantity_q = 0;
  int64_t revenue_kobo = 0;
};

struct NamedTotalRow {
  std::string name;
  int64_t value = 0;
};

class AnalyticsRepo {
 public:
  virtual ~AnalyticsRepo() = default;
  virtual void add_sale(const SaleTotalsDelta& delta) = 0;
  virtual void add_expense(const ExpenseTotalsDelta& delta) = 0;

  // Every read covers one branch, or the whole business when `branch_id` is none.
  // Days from..to inclusive that have any totals, oldest first.
  virtual std::vector<PeriodTotalsRow> days(const std::string& business_id,
                                            const std::optional<std::string>& branch_id,
                                            const std::string& from, const std::string& to) = 0;
  // Every month that has any totals, oldest first.
  virtual std::vector<PeriodTotalsRow> months(const std::string& business_id,
                                              const std::optional<std::string>& branch_id) = 0;
  // Sale totals per payment method over all time, in no particular order.
  virtual std::vector<NamedTotalRow> methods(const std::string& business_id,
                                             const std::optional<std::string>& branch_id) = 0;
  // Expense totals per category over all time, in no particular order.
  virtual std::vector<NamedTotalRow> expense_categories(
      const std::string& business_id, const std::optional<std::string>& branch_id) = 0;
  // Per item and day, days from..to inclusive, in no particular order.
  virtual std::vector<ItemDayRow> items(const std::string& business_id,
                                        const std::optional<std::string>& branch_id,
                                        const std::string& from, const std::string& to) = 0;

  // Live inventory items.
  virtual int64_t item_count(const std::string& business_id,
                             const std::optional<std::string>& branch_id) = 0;
  // Live inventory items per category name ("" for none), in no particular order.
  virtual std::vector<NamedTotalRow> item_categories(
      const std::string& business_id, const std::optional<std::string>& branch_id) = 0;
};

}  // namespace mv::storage
