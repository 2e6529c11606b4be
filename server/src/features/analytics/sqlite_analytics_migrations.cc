// The analytics family's migrations on SQLite. Released migrations are never
// edited: a change of schema is a new, higher number here.
#include "features/analytics/analytics_family.h"
#include "storage/sqlite/sqlite_engine.h"

namespace mv::storage::sqlite {
namespace {

// The stored totals, filled from every sale and expense stored before them.
// A local day is Africa/Lagos: UTC+1 all year. A line's amount is its price
// for the quantity in quarters, rounded half up to the kobo, as the service
// works it out.
const char* const kStoredTotals = R"SQL(
CREATE TABLE analytics_days (
  business_id TEXT NOT NULL,
  branch_id TEXT NOT NULL,
  day TEXT NOT NULL,
  sales_kobo INTEGER NOT NULL DEFAULT 0,
  profit_kobo INTEGER NOT NULL DEFAULT 0,
  sales_count INTEGER NOT NULL DEFAULT 0,
  expenses_kobo INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (business_id, branch_id, day)
) WITHOUT ROWID;
CREATE INDEX analytics_days_by_day ON analytics_days(business_id, day);

CREATE TABLE analytics_methods (
  business_id TEXT NOT NULL,
  branch_id TEXT NOT NULL,
  method TEXT NOT NULL,
  total_kobo INTEGER NOT NULL DEFAULT 0,
  sales_count INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (business_id, branch_id, method)
) WITHOUT ROWID;

CREATE TABLE analytics_items (
  business_id TEXT NOT NULL,
  branch_id TEXT NOT NULL,
  day TEXT NOT NULL,
  item_id TEXT NOT NULL,
  name TEXT NOT NULL,
  quantity_q INTEGER NOT NULL DEFAULT 0,
  revenue_kobo INTEGER NOT NULL DEFAULT 0,
  -- Day before branch: the week's top sellers of every branch are one range of
  -- the key, read without a lookup per row; one branch filters that range.
  PRIMARY KEY (business_id, day, branch_id, item_id)
) WITHOUT ROWID;

CREATE TABLE analytics_expense_categories (
  business_id TEXT NOT NULL,
  branch_id TEXT NOT NULL,
  category TEXT NOT NULL,
  amount_kobo INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (business_id, branch_id, category)
) WITHOUT ROWID;

INSERT INTO analytics_days(business_id, branch_id, day, sales_kobo, profit_kobo, sales_count,
                           expenses_kobo)
SELECT s.business_id, s.branch_id,
       strftime('%Y-%m-%d', (s.sold_at + 3600000) / 1000, 'unixepoch'),
       SUM(s.total_kobo),
       SUM(COALESCE((SELECT SUM((l.quantity_q * l.selling_kobo + 2) / 4 - l.discount_kobo
                                - (l.quantity_q * l.buying_kobo + 2) / 4)
                     FROM sale_lines l WHERE l.sale_id = s.id), 0) - s.global_discount_kobo),
       COUNT(*), 0
FROM sales s
WHERE s.status NOT IN ('Cancelled', 'Void')
GROUP BY 1, 2, 3;

INSERT INTO analytics_methods(business_id, branch_id, method, total_kobo, sales_count)
SELECT business_id, branch_id,
       CASE WHEN is_split <> 0 THEN 'Split'
            WHEN payment_method = 'cash' THEN 'Cash'
            WHEN payment_method = 'bank' THEN 'Bank Transfer'
            WHEN payment_method = 'partial' THEN 'Partial'
            WHEN payment_method = 'debt' THEN 'Debt'
            ELSE payment_method END,
       SUM(total_kobo), COUNT(*)
FROM sales
WHERE status NOT IN ('Cancelled', 'Void')
GROUP BY 1, 2, 3;

-- An item renamed within a day keeps one of its names of that day.
INSERT INTO analytics_items(business_id, branch_id, day, item_id, name, quantity_q, revenue_kobo)
SELECT s.business_id, s.branch_id,
       strftime('%Y-%m-%d', (s.sold_at + 3600000) / 1000, 'unixepoch'),
       l.item_id, MAX(l.name), SUM(l.quantity_q),
       SUM((l.quantity_q * l.selling_kobo + 2) / 4 - l.discount_kobo)
FROM sale_lines l JOIN sales s ON s.id = l.sale_id
WHERE s.status NOT IN ('Cancelled', 'Void')
GROUP BY 1, 2, 3, 4;

INSERT INTO analytics_days(business_id, branch_id, day, sales_kobo, profit_kobo, sales_count,
                           expenses_kobo)
SELECT business_id, branch_id, substr(date, 1, 10), 0, 0, 0, SUM(amount_kobo)
FROM expenses
WHERE deleted_at IS NULL
GROUP BY 1, 2, 3
ON CONFLICT (business_id, branch_id, day) DO UPDATE SET expenses_kobo = excluded.expenses_kobo;

INSERT INTO analytics_expense_categories(business_id, branch_id, category, amount_kobo)
SELECT business_id, branch_id, category, SUM(amount_kobo)
FROM expenses
WHERE deleted_at IS NULL
GROUP BY 1, 2, 3;
)SQL";

}  // namespace

// The script fills the day totals from sales first, with expenses at 0, so the later expense
// insert can assign expenses_kobo on conflict without losing anything. Adding 3600000 ms moves a
// sale at 23:30 UTC to the next local day. Adding 2 before the whole-number division by 4 rounds
// half up: 2 quarters at 333 kobo are (666 + 2) / 4 = 167. Cancelled and void sales and deleted
// expenses are left out. The method labels and rounding must match what the service passes to
// add_sale, or old and new sales would land in different rows or disagree.
std::vector<Migration> analytics_migrations() {
  return {
      {1, kStoredTotals},
  };
}

}  // namespace mv::storage::sqlite
