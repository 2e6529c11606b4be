// The analytics repository for both storage engines. Its SQL means the same on
// SQLite and PostgreSQL: parameters are written $1, $2, ... each once and in
// order (SQLite numbers them as they appear), sums go through wide_sum, and
// days are YYYY-MM-DD text, which orders the same byte-wise and by any
// collation. Only the migrations differ between the engines.
#pragma once

#include <string>
#include <vector>

#include "features/analytics/analytics_repo.h"

// Pasted after a "SELECT key" literal, so it opens with a comma, and the WHERE text that follows
// must open with a space. The order of the sums is fixed by read_periods, which reads them by
// position: 0 is the key, 1 sales, 2 profit, 3 count, 4 expenses.
#define MV_PERIOD_SUMS                                                                            \
  ", wide_sum(sales_kobo), wide_sum(profit_kobo), wide_sum(sales_count), wide_sum(expenses_kobo)" \
  " FROM analytics_days"

namespace mv::storage {

// Db and Query come from the engine that instantiates the template. Query must offer a chained
// bind, run, next, text and int64, with values bound in the order of the $ numbers. Writes add
// deltas to running totals, one row per key; reads sum those rows over the asked scope and period.
template <class Db, class Query>
class StoredAnalyticsRepo : public AnalyticsRepo {
 public:
  // Keeps a reference only, so the Db must outlive the repository.
  explicit StoredAnalyticsRepo(Db& db) : db_(db) {}

  // Adds the sale to three tables by upsert: the day, the payment method and each item sold. No
  // transaction is opened here, so the tables agree only if the caller runs the whole call inside
  // one. Amounts are added as they come: a day at 5000 kobo given 1200 becomes 6200, and given
  // -1200 becomes 3800.
  void add_sale(const SaleTotalsDelta& d) override {
    // In the update, analytics_days.x is the stored value and excluded.x the one just offered.
    // expenses_kobo is left out of it on purpose of the key being shared: expenses already added
    // to that day must survive a sale.
    Query(db_,
          "INSERT INTO analytics_days(business_id, branch_id, day, sales_kobo, profit_kobo, "
          "sales_count, expenses_kobo) VALUES ($1, $2, $3, $4, $5, $6, 0) "
          "ON CONFLICT (business_id, branch_id, day) DO UPDATE SET "
          "sales_kobo = analytics_days.sales_kobo + excluded.sales_kobo, "
          "profit_kobo = analytics_days.profit_kobo + excluded.profit_kobo, "
          "sales_count = analytics_days.sales_count + excluded.sales_count")
        .bind(d.business_id)
        .bind(d.branch_id)
        .bind(d.day)
        .bind(d.sales_kobo)
        .bind(d.profit_kobo)
        .bind(d.count)
        .run();
    // This key has no day, so the method totals run over all time and cannot be narrowed to a
    // period.
    Query(db_,
          "INSERT INTO analytics_methods(business_id, branch_id, method, total_kobo, sales_count) "
          "VALUES ($1, $2, $3, $4, $5) "
          "ON CONFLICT (business_id, branch_id, method) DO UPDATE SET "
          "total_kobo = analytics_methods.total_kobo + excluded.total_kobo, "
          "sales_count = analytics_methods.sales_count + excluded.sales_count")
        .bind(d.business_id)
        .bind(d.branch_id)
        .bind(d.method)
        .bind(d.sales_kobo)
        .bind(d.count)
        .run();
    // Quantities and revenue add up, but the name is replaced, so a day's row shows the name
    // written last. Two lines of one item in the same delta meet in one row: 3 quarters and then 2
    // give 5. A delta without items writes nothing here.
    for (const auto& item : d.items) {
      Query(db_,
            "INSERT INTO analytics_items(business_id, branch_id, day, item_id, name, quantity_q, "
            "revenue_kobo) VALUES ($1, $2, $3, $4, $5, $6, $7) "
            "ON CONFLICT (business_id, branch_id, day, item_id) DO UPDATE SET "
            "name = excluded.name, "
            "quantity_q = analytics_items.quantity_q + excluded.quantity_q, "
            "revenue_kobo = analytics_items.revenue_kobo + excluded.revenue_kobo")
          .bind(d.business_id)
          .bind(d.branch_id)
          .bind(d.day)
          .bind(item.item_id)
          .bind(item.name)
          .bind(item.quantity_q)
          .bind(item.revenue_kobo)
          .run();
    }
  }

  // The mirror of add_sale on the shared day row: a new day starts with zero sales, and on an
  // existing one only expenses_kobo moves. As there, the two statements need the caller's
  // transaction to stay in step.
  void add_expense(const ExpenseTotalsDelta& d) override {
    Query(db_,
          "INSERT INTO analytics_days(business_id, branch_id, day, sales_kobo, profit_kobo, "
          "sales_count, expenses_kobo) VALUES ($1, $2, $3, 0, 0, 0, $4) "
          "ON CONFLICT (business_id, branch_id, day) DO UPDATE SET "
          "expenses_kobo = analytics_days.expenses_kobo + excluded.expenses_kobo")
        .bind(d.business_id)
        .bind(d.branch_id)
        .bind(d.day)
        .bind(d.amount_kobo)
        .run();
    // Kept per category without a day, like the method totals.
    Query(db_,
          "INSERT INTO analytics_expense_categories(business_id, branch_id, category, "
          "amount_kobo) VALUES ($1, $2, $3, $4) "
          "ON CONFLICT (business_id, branch_id, category) DO UPDATE SET "
          "amount_kobo = analytics_expense_categories.amount_kobo + excluded.amount_kobo")
        .bind(d.business_id)
        .bind(d.branch_id)
        .bind(d.category)
        .bind(d.amount_kobo)
        .run();
  }

  // Both ends are included, and the range is a plain text comparison, so from and to must be
  // YYYY-MM-DD as well. A day without a stored row is absent from the answer, not returned as
  // zeros. Without a branch, the rows of the business's branches for one day are summed into one.
  std::vector<PeriodTotalsRow> days(const std::string& business_id,
                                    const std::optional<std::string>& branch_id,
                                    const std::string& from, const std::string& to) override {
    // The range moves from $3 and $4 to $2 and $3 when there is no branch, which keeps the numbers
    // in step with the order of binding.
    const char* sql = branch_id
                          ? "SELECT day" MV_PERIOD_SUMS
                            " WHERE business_id = $1 AND branch_id = $2 AND day >= $3 AND day <= $4"
                            " GROUP BY day ORDER BY day"
                          : "SELECT day" MV_PERIOD_SUMS
                            " WHERE business_id = $1 AND day >= $2 AND day <= $3"
                            " GROUP BY day ORDER BY day";
    Query q(db_, sql);
    // Scope first, then the range: swapping these lines would put the dates where the ids belong.
    bind_scope(q, business_id, branch_id);
    q.bind(from).bind(to);
    return read_periods(q);
  }

  // Groups by the first seven characters of the day, so 2024-03-09 and 2024-03-15 both count
  // towards 2024-03. The result runs from the oldest month to the newest and skips months without
  // rows.
  std::vector<PeriodTotalsRow> months(const std::string& business_id,
                                      const std::optional<std::string>& branch_id) override {
    const char* sql = branch_id ? "SELECT substr(day, 1, 7)" MV_PERIOD_SUMS
                                  " WHERE business_id = $1 AND branch_id = $2"
                                  " GROUP BY substr(day, 1, 7) ORDER BY substr(day, 1, 7)"
                                : "SELECT substr(day, 1, 7)" MV_PERIOD_SUMS
                                  " WHERE business_id = $1"
                                  " GROUP BY substr(day, 1, 7) ORDER BY substr(day, 1, 7)";
    Query q(db_, sql);
    bind_scope(q, business_id, branch_id);
    return read_periods(q);
  }

  // The filter on sales_count drops a method's row once its count is back at zero. It works on
  // stored rows before they are grouped, so across branches one branch's empty row falls away
  // while the others still add up. The rows come in no promised order.
  std::vector<NamedTotalRow> methods(const std::string& business_id,
                                     const std::optional<std::string>& branch_id) override {
    const char* sql = branch_id ? "SELECT method, wide_sum(total_kobo) FROM analytics_methods"
                                  " WHERE business_id = $1 AND branch_id = $2 AND sales_count <> 0"
                                  " GROUP BY method"
                                : "SELECT method, wide_sum(total_kobo) FROM analytics_methods"
                                  " WHERE business_id = $1 AND sales_count <> 0 GROUP BY method";
    Query q(db_, sql);
    bind_scope(q, business_id, branch_id);
    return read_named(q);
  }

  // Unlike methods, this has no filter on empty rows, since the table keeps no count: a category
  // whose amounts cancel out is still returned, with 0. The order is not promised either.
  std::vector<NamedTotalRow> expense_categories(
      const std::string& business_id, const std::optional<std::string>& branch_id) override {
    const char* sql =
        branch_id ? "SELECT category, wide_sum(amount_kobo) FROM analytics_expense_categories"
                    " WHERE business_id = $1 AND branch_id = $2 GROUP BY category"
                  : "SELECT category, wide_sum(amount_kobo) FROM analytics_expense_categories"
                    " WHERE business_id = $1 GROUP BY category";
    Query q(db_, sql);
    bind_scope(q, business_id, branch_id);
    return read_named(q);
  }

  // Returns stored rows without summing them: one per branch, day and item, each with the name
  // kept for that day. A caller that wants totals per item has to add up the days itself, and must
  // not take the first row's name or position as meaningful, since no order is set.
  std::vector<ItemDayRow> items(const std::string& business_id,
                                const std::optional<std::string>& branch_id,
                                const std::string& from, const std::string& to) override {
    const char* sql =
        branch_id ? "SELECT item_id, name, day, quantity_q, revenue_kobo FROM analytics_items"
                    " WHERE business_id = $1 AND branch_id = $2 AND day >= $3 AND day <= $4"
                  : "SELECT item_id, name, day, quantity_q, revenue_kobo FROM analytics_items"
                    " WHERE business_id = $1 AND day >= $2 AND day <= $3";
    Query q(db_, sql);
    bind_scope(q, business_id, branch_id);
    q.bind(from).bind(to);
    std::vector<ItemDayRow> out;
    while (q.next()) {
      ItemDayRow r;
      r.item_id = q.text(0);
      r.name = q.text(1);
      r.day = q.text(2);
      r.quantity_q = q.int64(3);
      r.revenue_kobo = q.int64(4);
      out.push_back(std::move(r));
    }
    return out;
  }

  // Counts the inventory itself and not the stored totals, so it shows the present state, leaving
  // out items marked deleted.
  int64_t item_count(const std::string& business_id,
                     const std::optional<std::string>& branch_id) override {
    const char* sql = branch_id ? "SELECT COUNT(*) FROM inventory_items"
                                  " WHERE business_id = $1 AND branch_id = $2"
                                  " AND deleted_at IS NULL"
                                : "SELECT COUNT(*) FROM inventory_items"
                                  " WHERE business_id = $1 AND deleted_at IS NULL";
    Query q(db_, sql);
    bind_scope(q, business_id, branch_id);
    // COUNT without GROUP BY yields one row even when nothing matches, so the 0 is only a
    // fallback.
    return q.next() ? q.int64(0) : 0;
  }

  // The value of each row is a number of items, not kobo. The LEFT JOIN keeps items whose category
  // matches no id, and COALESCE then falls back to their text. Grouping is by the resulting name,
  // so an item linked to a category named Drinks and one with the free text Drinks count as 2
  // under one name. Matching business_id too keeps another business's category from lending its
  // name.
  std::vector<NamedTotalRow> item_categories(const std::string& business_id,
                                             const std::optional<std::string>& branch_id) override {
    // An item names a category of the business by id, or carries older free
    // text as it came.
    const char* sql =
        branch_id ? "SELECT COALESCE(c.name, i.category), COUNT(*) FROM inventory_items i"
                    " LEFT JOIN categories c ON c.id = i.category AND c.business_id = i.business_id"
                    " WHERE i.business_id = $1 AND i.branch_id = $2 AND i.deleted_at IS NULL"
                    " GROUP BY COALESCE(c.name, i.category)"
                  : "SELECT COALESCE(c.name, i.category), COUNT(*) FROM inventory_items i"
                    " LEFT JOIN categories c ON c.id = i.category AND c.business_id = i.business_id"
                    " WHERE i.business_id = $1 AND i.deleted_at IS NULL"
                    " GROUP BY COALESCE(c.name, i.category)";
    Query q(db_, sql);
    bind_scope(q, business_id, branch_id);
    return read_named(q);
  }

 private:
  // Binds $1 and, if there is a branch, $2, so it must run before any other bind. Each caller
  // picks its SQL by testing the same optional, which keeps the number of values equal to the
  // number of parameters. A branch that is present but empty still counts as a branch.
  static void bind_scope(Query& q, const std::string& business_id,
                         const std::optional<std::string>& branch_id) {
    q.bind(business_id);
    if (branch_id) q.bind(*branch_id);
  }

  // Expects the key followed by the columns of MV_PERIOD_SUMS; a change to either has to be made
  // in both.
  static std::vector<PeriodTotalsRow> read_periods(Query& q) {
    std::vector<PeriodTotalsRow> out;
    while (q.next()) {
      PeriodTotalsRow r;
      r.period = q.text(0);
      r.sales_kobo = q.int64(1);
      r.profit_kobo = q.int64(2);
      r.sales_count = q.int64(3);
      r.expenses_kobo = q.int64(4);
      out.push_back(std::move(r));
    }
    return out;
  }

  // Expects exactly a text name and then a whole number. Whether that number is money or a count
  // depends on the query, and the row does not say.
  static std::vector<NamedTotalRow> read_named(Query& q) {
    std::vector<NamedTotalRow> out;
    while (q.next()) out.push_back({q.text(0), q.int64(1)});
    return out;
  }

  Db& db_;
};

}  // namespace mv::storage
