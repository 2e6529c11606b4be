// The sales (with customers and debts) family's migrations on SQLite. Released migrations are never
// edited: a change of schema is a new, higher number here.
#include "features/sales/sale_family.h"
#include "storage/sqlite/sqlite_engine.h"

namespace mv::storage::sqlite {
namespace {

// Money columns hold whole kobo and `_q` columns hold quarters. sales.seq is SQLite's rowid, so it
// follows the order of storing and settles ties between sales of the same millisecond. A sale line
// copies the item's name and category and has no foreign key on item_id, so it stays readable
// after the item goes. A sale and its debt name each other, but only debts.sale_id is a foreign
// key: where foreign keys are enforced, the sale has to be inserted before its debt. The unique
// index on invoice_seq refuses a repeated number even if the counter were bypassed.
const char* const kSalesCustomersDebts = R"SQL(
CREATE TABLE customers (
  id TEXT PRIMARY KEY,
  business_id TEXT NOT NULL REFERENCES businesses(id),
  name TEXT NOT NULL,
  phone TEXT NOT NULL DEFAULT '',
  email TEXT NOT NULL DEFAULT '',
  address TEXT NOT NULL DEFAULT '',
  city TEXT NOT NULL DEFAULT '',
  state TEXT NOT NULL DEFAULT '',
  notes TEXT NOT NULL DEFAULT '',
  status TEXT NOT NULL DEFAULT 'ACTIVE',
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX customers_by_name ON customers(business_id, name COLLATE NOCASE, id);
CREATE INDEX customers_by_phone ON customers(business_id, phone);

-- The last invoice number given out per business; taken and raised inside the
-- write that stores the sale, so numbers never repeat and never skip.
CREATE TABLE sale_counters (
  business_id TEXT PRIMARY KEY REFERENCES businesses(id),
  last_no INTEGER NOT NULL
) WITHOUT ROWID;

CREATE TABLE sales (
  seq INTEGER PRIMARY KEY,
  id TEXT NOT NULL UNIQUE,
  business_id TEXT NOT NULL REFERENCES businesses(id),
  branch_id TEXT NOT NULL REFERENCES branches(id),
  invoice_seq INTEGER NOT NULL,
  invoice_no TEXT NOT NULL,
  cashier_id TEXT NOT NULL,
  customer_id TEXT REFERENCES customers(id),
  customer_name TEXT NOT NULL DEFAULT '',
  customer_phone TEXT NOT NULL DEFAULT '',
  customer_email TEXT NOT NULL DEFAULT '',
  customer_type TEXT NOT NULL DEFAULT 'NORMAL',
  payment_method TEXT NOT NULL,
  is_split INTEGER NOT NULL DEFAULT 0,
  split_cash_kobo INTEGER NOT NULL DEFAULT 0,
  split_bank_kobo INTEGER NOT NULL DEFAULT 0,
  subtotal_kobo INTEGER NOT NULL,
  line_discount_kobo INTEGER NOT NULL,
  global_discount_kobo INTEGER NOT NULL,
  total_kobo INTEGER NOT NULL,
  amount_paid_kobo INTEGER NOT NULL,
  balance_kobo INTEGER NOT NULL,
  debt_id TEXT,
  status TEXT NOT NULL DEFAULT 'Completed',
  created_at INTEGER NOT NULL
);
CREATE UNIQUE INDEX sales_invoice ON sales(business_id, invoice_seq);
CREATE INDEX sales_recent ON sales(business_id, created_at DESC, seq DESC);
CREATE INDEX sales_branch_recent ON sales(business_id, branch_id, created_at DESC, seq DESC);
CREATE INDEX sales_by_customer ON sales(business_id, customer_id, created_at DESC);
CREATE INDEX sales_by_method ON sales(business_id, payment_method, created_at);

CREATE TABLE sale_lines (
  sale_id TEXT NOT NULL REFERENCES sales(id),
  line_no INTEGER NOT NULL,
  business_id TEXT NOT NULL REFERENCES businesses(id),
  item_id TEXT NOT NULL,
  name TEXT NOT NULL,
  category TEXT NOT NULL DEFAULT '',
  category_name TEXT NOT NULL DEFAULT '',
  package_type TEXT NOT NULL,
  quantity_q INTEGER NOT NULL,
  selling_kobo INTEGER NOT NULL,
  discount_kobo INTEGER NOT NULL,
  PRIMARY KEY (sale_id, line_no)
) WITHOUT ROWID;
CREATE INDEX sale_lines_by_category ON sale_lines(business_id, category);

CREATE TABLE debts (
  id TEXT PRIMARY KEY,
  business_id TEXT NOT NULL REFERENCES businesses(id),
  type TEXT NOT NULL,
  party_name TEXT NOT NULL,
  party_phone TEXT NOT NULL DEFAULT '',
  amount_kobo INTEGER NOT NULL,
  paid_kobo INTEGER NOT NULL DEFAULT 0,
  remaining_kobo INTEGER NOT NULL,
  status TEXT NOT NULL,
  date_incurred TEXT NOT NULL,
  due_date TEXT,
  note TEXT NOT NULL DEFAULT '',
  sale_id TEXT REFERENCES sales(id),
  customer_id TEXT REFERENCES customers(id),
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  deleted_at INTEGER
);
CREATE INDEX debts_by_business ON debts(business_id, type, created_at);

-- Repayments and additions logged against a debt, oldest first.
CREATE TABLE debt_entries (
  id TEXT PRIMARY KEY,
  debt_id TEXT NOT NULL REFERENCES debts(id),
  business_id TEXT NOT NULL REFERENCES businesses(id),
  kind TEXT NOT NULL,
  amount_kobo INTEGER NOT NULL,
  date TEXT NOT NULL,
  note TEXT NOT NULL DEFAULT '',
  recorded_by_name TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL
);
CREATE INDEX debt_entries_by_debt ON debt_entries(business_id, debt_id, created_at);
)SQL";

// Each line keeps what it cost the shop, and each sale the moment it counts
// at in the figures. Lines sold before this keep the item's buying price of
// the package as it stands now (0 when the item is gone); sales count at the
// moment they were stored.
const char* const kLineCostAndSaleMoment = R"SQL(
ALTER TABLE sale_lines ADD COLUMN buying_kobo INTEGER NOT NULL DEFAULT 0;
UPDATE sale_lines SET buying_kobo = COALESCE((
  SELECT CASE sale_lines.package_type
    WHEN 'carton' THEN i.carton_buying_kobo
    WHEN 'roll' THEN i.roll_buying_kobo
    WHEN 'pack' THEN i.pack_buying_kobo
    ELSE i.piece_buying_kobo END
  FROM inventory_items i
  WHERE i.id = sale_lines.item_id AND i.business_id = sale_lines.business_id), 0);
ALTER TABLE sales ADD COLUMN sold_at INTEGER NOT NULL DEFAULT 0;
UPDATE sales SET sold_at = created_at;
)SQL";

// The selling analytics read the sales of a span of time by the moment they
// count at.
const char* const kSalesByMoment = R"SQL(
CREATE INDEX sales_by_moment ON sales(business_id, sold_at);
CREATE INDEX sales_branch_by_moment ON sales(business_id, branch_id, sold_at);
)SQL";

}  // namespace

// Lists the steps in the order they build on each other. The second alters the tables the first
// creates and reads inventory_items for the buying prices, so that table has to exist by then. The
// third indexes sold_at, a column that exists only after the second. SQLite accepts a new NOT NULL
// column only with a non-null default, which is why the second step adds its columns with 0 and
// then fills them by UPDATE: an old carton line of an item whose carton now costs 500000 kobo gets
// 500000, and an old sale gets its created_at.
std::vector<Migration> sale_migrations() {
  // A new step goes at the end with the next number. The indexes of the third step lead with
  // business_id, or business_id and branch_id, and end with sold_at because the sold-items query
  // fixes the first by equality and takes a range of the last; another column order would not
  // serve that range as well.
  return {
      {1, kSalesCustomersDebts, 3},
      {2, kLineCostAndSaleMoment},
      {3, kSalesByMoment},
  };
}

}  // namespace mv::storage::sqlite
