/*
 * Keeps customers, sales with their lines, and debts with their entries in SQLite. Each repo works
 * on a Db it borrows and opens no transaction itself, so a write of several statements is whole
 * only inside the caller's. Lists and counts build their WHERE from a filter in one function and
 * bind its values in a partner function, and the two must test the same fields in the same order.
 * Row readers take columns by position from the column macros, so a macro and its reader change
 * together. Loading a sale takes a second query for its lines.
 */
#include <string>

#include "features/sales/sale_family.h"
#include "features/sales/sale_repo.h"
#include "features/sales/sold_items_repo.h"
#include "storage/like_pattern.h"
#include "storage/sqlite/sqlite_db.h"
#include "storage/sqlite/sqlite_engine.h"

namespace mv::storage::sqlite {

namespace {

// ---- customers ------------------------------------------------------------

#define MV_CUSTOMER_COLUMNS                                                                \
  "id, business_id, name, phone, email, address, city, state, notes, status, created_at, " \
  "updated_at"

// Positions follow MV_CUSTOMER_COLUMNS. A column put in the middle of the macro shifts each one
// after it, here and in the binds of insert, which uses the same macro.
CustomerRow read_customer(const Query& q) {
  CustomerRow r;
  r.id = q.text(0);
  r.business_id = q.text(1);
  r.name = q.text(2);
  r.phone = q.text(3);
  r.email = q.text(4);
  r.address = q.text(5);
  r.city = q.text(6);
  r.state = q.text(7);
  r.notes = q.text(8);
  r.status = q.text(9);
  r.created_at = q.int64(10);
  r.updated_at = q.int64(11);
  return r;
}

// Built from fixed fragments; values are bound by bind_customer_filter in order.
std::string customer_where(const CustomerFilter& f) {
  std::string sql = " WHERE business_id = ?";
  if (f.status) sql += " AND status = ?";
  if (f.search) {
    // The doubled backslash reaches SQL as one, naming the character that makes a following % or _
    // in the pattern stand for itself.
    sql += " AND (name LIKE ? ESCAPE '\\' OR phone LIKE ? ESCAPE '\\' OR email LIKE ? ESCAPE '\\')";
  }
  return sql;
}

// Binds in the order customer_where writes its placeholders. With status and search both set that
// is five values: the business, the status, then the pattern three times. Callers bind anything of
// their own, such as limit and offset, after this.
void bind_customer_filter(Query& q, const std::string& business_id, const CustomerFilter& f) {
  q.bind(business_id);
  if (f.status) q.bind(*f.status);
  if (f.search) {
    std::string p = contains_pattern(*f.search);
    q.bind(p).bind(p).bind(p);
  }
}

class SqliteCustomerRepo : public CustomerRepo {
 public:
  explicit SqliteCustomerRepo(Db& db) : db_(db) {}

  void insert(const CustomerRow& r) override {
    Query(db_, "INSERT INTO customers(" MV_CUSTOMER_COLUMNS ") VALUES (?,?,?,?,?,?,?,?,?,?,?,?)")
        .bind(r.id)
        .bind(r.business_id)
        .bind(r.name)
        .bind(r.phone)
        .bind(r.email)
        .bind(r.address)
        .bind(r.city)
        .bind(r.state)
        .bind(r.notes)
        .bind(r.status)
        .bind(r.created_at)
        .bind(r.updated_at)
        .run();
  }

  std::optional<CustomerRow> find(const std::string& business_id, const std::string& id) override {
    // The business is part of the match, so an id belonging to another business is simply not
    // found.
    Query q(db_, "SELECT " MV_CUSTOMER_COLUMNS " FROM customers WHERE business_id = ? AND id = ?");
    q.bind(business_id).bind(id);
    if (!q.next()) return std::nullopt;
    return read_customer(q);
  }

  // Nothing in the schema makes a phone unique within a business, so the customer created first
  // wins and the id settles a tie. The text is compared exactly: two spellings of one number are
  // two phones. Customers without a phone hold '', which an empty argument would match.
  std::optional<CustomerRow> find_by_phone(const std::string& business_id,
                                           const std::string& phone) override {
    Query q(db_, "SELECT " MV_CUSTOMER_COLUMNS
                 " FROM customers WHERE business_id = ? AND phone = ? "
                 "ORDER BY created_at, id LIMIT 1");
    q.bind(business_id).bind(phone);
    if (!q.next()) return std::nullopt;
    return read_customer(q);
  }

  std::vector<CustomerRow> list(const std::string& business_id, const CustomerFilter& f,
                                int64_t offset, int64_t limit) override {
    // The id after the name gives customers of the same name a fixed order, so none is repeated or
    // lost between pages. The customers_by_name index has this same order.
    std::string sql = "SELECT " MV_CUSTOMER_COLUMNS " FROM customers" + customer_where(f) +
                      " ORDER BY name COLLATE NOCASE, id LIMIT ? OFFSET ?";
    Query q(db_, sql.c_str());
    bind_customer_filter(q, business_id, f);
    q.bind(limit).bind(offset);
    std::vector<CustomerRow> out;
    while (q.next()) out.push_back(read_customer(q));
    return out;
  }

  int64_t count(const std::string& business_id, const CustomerFilter& f) override {
    std::string sql = "SELECT COUNT(*) FROM customers" + customer_where(f);
    Query q(db_, sql.c_str());
    bind_customer_filter(q, business_id, f);
    // COUNT gives one row even when nothing matches.
    return q.next() ? q.int64(0) : 0;
  }

  // Rewrites the editable fields; id, business and created_at stay as they were inserted. When no
  // row matches, nothing changes and the caller is not told.
  void update(const CustomerRow& r) override {
    Query(db_,
          "UPDATE customers SET name = ?, phone = ?, email = ?, address = ?, city = ?, state = ?, "
          "notes = ?, status = ?, updated_at = ? WHERE business_id = ? AND id = ?")
        .bind(r.name)
        .bind(r.phone)
        .bind(r.email)
        .bind(r.address)
        .bind(r.city)
        .bind(r.state)
        .bind(r.notes)
        .bind(r.status)
        .bind(r.updated_at)
        .bind(r.business_id)
        .bind(r.id)
        .run();
  }

  // Deletes the row itself, unlike debts, which are only marked. Sales and debts refer to
  // customers by foreign key, so where those are enforced a customer that one of them still names
  // cannot be deleted.
  void remove(const std::string& business_id, const std::string& id) override {
    Query(db_, "DELETE FROM customers WHERE business_id = ? AND id = ?")
        .bind(business_id)
        .bind(id)
        .run();
  }

 private:
  // Borrowed, so the Db must outlive the repo.
  Db& db_;
};

// ---- sales ----------------------------------------------------------------

#define MV_SALE_COLUMNS                                                                          \
  "s.id, s.business_id, s.branch_id, s.invoice_seq, s.invoice_no, s.cashier_id, s.customer_id, " \
  "s.customer_name, s.customer_phone, s.customer_email, s.customer_type, s.payment_method, "     \
  "s.is_split, s.split_cash_kobo, s.split_bank_kobo, s.subtotal_kobo, s.line_discount_kobo, "    \
  "s.global_discount_kobo, s.total_kobo, s.amount_paid_kobo, s.balance_kobo, s.debt_id, "        \
  "s.status, s.created_at"

// The running index makes the order of these lines the order of MV_SALE_COLUMNS. The macro leaves
// out sold_at, so a sale read back does not carry the moment it counts at, and its lines come
// separately from load_lines.
SaleRow read_sale(const Query& q) {
  SaleRow r;
  int c = 0;
  r.id = q.text(c++);
  r.business_id = q.text(c++);
  r.branch_id = q.text(c++);
  r.invoice_seq = q.int64(c++);
  r.invoice_no = q.text(c++);
  r.cashier_id = q.text(c++);
  r.customer_id = q.opt_text(c++);
  r.customer_name = q.text(c++);
  r.customer_phone = q.text(c++);
  r.customer_email = q.text(c++);
  r.customer_type = q.text(c++);
  r.payment_method = q.text(c++);
  r.is_split = q.int64(c++) != 0;
  r.split_cash_kobo = q.int64(c++);
  r.split_bank_kobo = q.int64(c++);
  r.subtotal_kobo = q.int64(c++);
  r.line_discount_kobo = q.int64(c++);
  r.global_discount_kobo = q.int64(c++);
  r.total_kobo = q.int64(c++);
  r.amount_paid_kobo = q.int64(c++);
  r.balance_kobo = q.int64(c++);
  r.debt_id = q.opt_text(c++);
  r.status = q.text(c++);
  r.created_at = q.int64(c++);
  return r;
}

// Expects the sales table under the alias s, which each query using it must declare. The time
// range is half-open and goes by created_at, when the sale was stored, not by sold_at.
std::string sale_where(const SaleFilter& f) {
  std::string sql = " WHERE s.business_id = ?";
  if (f.branch_id) sql += " AND s.branch_id = ?";
  if (f.customer_id) sql += " AND s.customer_id = ?";
  if (f.from_ms) sql += " AND s.created_at >= ?";
  if (f.to_ms) sql += " AND s.created_at < ?";
  if (f.category) {
    // EXISTS keeps a sale with two lines of the category from appearing twice, as a join would. It
    // picks whole sales, not lines, and compares the line's category column, not category_name.
    sql += " AND EXISTS (SELECT 1 FROM sale_lines l WHERE l.sale_id = s.id AND l.category = ?)";
  }
  if (f.search) {
    sql +=
        " AND (s.invoice_no LIKE ? ESCAPE '\\' OR s.customer_name LIKE ? ESCAPE '\\' OR "
        "s.customer_phone LIKE ? ESCAPE '\\' OR EXISTS (SELECT 1 FROM sale_lines l WHERE "
        "l.sale_id = s.id AND l.name LIKE ? ESCAPE '\\'))";
  }
  return sql;
}

// Mirrors sale_where field by field. A filter with a branch and a search binds six values: the
// business, the branch and the pattern four times.
void bind_sale_filter(Query& q, const std::string& business_id, const SaleFilter& f) {
  q.bind(business_id);
  if (f.branch_id) q.bind(*f.branch_id);
  if (f.customer_id) q.bind(*f.customer_id);
  if (f.from_ms) q.bind(*f.from_ms);
  if (f.to_ms) q.bind(*f.to_ms);
  if (f.category) q.bind(*f.category);
  if (f.search) {
    std::string p = contains_pattern(*f.search);
    q.bind(p).bind(p).bind(p).bind(p);
  }
}

class SqliteSaleRepo : public SaleRepo {
 public:
  explicit SqliteSaleRepo(Db& db) : db_(db) {}

  // The first call for a business inserts its counter at 1; later calls raise it and return the
  // new value, so they give 2, 3 and so on. Raising and reading are one statement, so two sales
  // cannot draw the same number. If the caller's transaction rolls back, the raise goes with it
  // and the number is given out again.
  int64_t next_invoice_seq(const std::string& business_id) override {
    Query q(db_,
            "INSERT INTO sale_counters(business_id, last_no) VALUES (?, 1) "
            "ON CONFLICT(business_id) DO UPDATE SET last_no = last_no + 1 RETURNING last_no");
    q.bind(business_id);
    int64_t n = q.next() ? q.int64(0) : 0;
    // Steps the statement to its end, so the write is finished before the number is used.
    while (q.next()) {
    }
    return n;
  }

  // The sale row goes in before its lines because each line refers to it by foreign key. A failure
  // at a later line leaves the earlier rows for the caller's transaction to undo.
  void insert(const SaleRow& r) override {
    // The columns are written out because MV_SALE_COLUMNS carries the s. prefix, which an INSERT
    // column list does not accept, and lacks sold_at. The 25 names, placeholders and binds must
    // stay in step.
    Query(db_,
          "INSERT INTO sales(id, business_id, branch_id, invoice_seq, invoice_no, cashier_id, "
          "customer_id, customer_name, customer_phone, customer_email, customer_type, "
          "payment_method, is_split, split_cash_kobo, split_bank_kobo, subtotal_kobo, "
          "line_discount_kobo, global_discount_kobo, total_kobo, amount_paid_kobo, balance_kobo, "
          "debt_id, status, created_at, sold_at) "
          "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
        .bind(r.id)
        .bind(r.business_id)
        .bind(r.branch_id)
        .bind(r.invoice_seq)
        .bind(r.invoice_no)
        .bind(r.cashier_id)
        .bind(r.customer_id)
        .bind(r.customer_name)
        .bind(r.customer_phone)
        .bind(r.customer_email)
        .bind(r.customer_type)
        .bind(r.payment_method)
        .bind(r.is_split)
        .bind(r.split_cash_kobo)
        .bind(r.split_bank_kobo)
        .bind(r.subtotal_kobo)
        .bind(r.line_discount_kobo)
        .bind(r.global_discount_kobo)
        .bind(r.total_kobo)
        .bind(r.amount_paid_kobo)
        .bind(r.balance_kobo)
        .bind(r.debt_id)
        .bind(r.status)
        .bind(r.created_at)
        .bind(r.sold_at)
        .run();
    // Numbers the lines from 0 in the order given. The number completes the primary key, and
    // load_lines sorts by it to restore that order.
    int64_t n = 0;
    for (const auto& l : r.lines) {
      Query(db_,
            "INSERT INTO sale_lines(sale_id, line_no, business_id, item_id, name, category, "
            "category_name, package_type, quantity_q, selling_kobo, discount_kobo, buying_kobo) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?)")
          .bind(r.id)
          .bind(n++)
          .bind(r.business_id)
          .bind(l.item_id)
          .bind(l.name)
          .bind(l.category)
          .bind(l.category_name)
          .bind(l.package_type)
          .bind(l.quantity_q)
          .bind(l.selling_kobo)
          .bind(l.discount_kobo)
          .bind(l.buying_kobo)
          .run();
    }
  }

  std::optional<SaleRow> find(const std::string& business_id, const std::string& id) override {
    // The inner block ends the first query before load_lines opens another on the same Db.
    std::optional<SaleRow> out;
    {
      Query q(db_, "SELECT " MV_SALE_COLUMNS " FROM sales s WHERE s.business_id = ? AND s.id = ?");
      q.bind(business_id).bind(id);
      if (!q.next()) return std::nullopt;
      out = read_sale(q);
    }
    load_lines(*out);
    return out;
  }

  std::vector<SaleRow> list(const std::string& business_id, const SaleFilter& f, int64_t offset,
                            int64_t limit) override {
    std::vector<SaleRow> out;
    {
      // Newest first. Sales stored in the same millisecond fall back on seq, the later one first,
      // so pages do not overlap.
      std::string sql = "SELECT " MV_SALE_COLUMNS " FROM sales s" + sale_where(f) +
                        " ORDER BY s.created_at DESC, s.seq DESC LIMIT ? OFFSET ?";
      Query q(db_, sql.c_str());
      bind_sale_filter(q, business_id, f);
      q.bind(limit).bind(offset);
      while (q.next()) out.push_back(read_sale(q));
    }
    // One more query per sale: a page of 50 sales takes 51.
    for (auto& s : out) load_lines(s);
    return out;
  }

  // Uses the same WHERE as list, so the total agrees with its pages.
  int64_t count(const std::string& business_id, const SaleFilter& f) override {
    std::string sql = "SELECT COUNT(*) FROM sales s" + sale_where(f);
    Query q(db_, sql.c_str());
    bind_sale_filter(q, business_id, f);
    return q.next() ? q.int64(0) : 0;
  }

  // Works out 22 figures in one row: four for today, then count, total and remaining for six
  // groups. ?1 is the start of today, ?2 the start of the week, ?3 the business. For a split sale
  // of 5000 kobo, a cash part of 2000 gives 2000 cash and 3000 bank, while a cash part of 7000
  // gives 5000 and 0. What remains owing comes from the live debt, which follows repayments; when
  // the debt is deleted or there is none, the balance stored with the sale stands in.
  SaleFigures figures(const std::string& business_id, const std::optional<std::string>& branch_id,
                      int64_t today_ms, int64_t week_ms) override {
    // One pass over the business's sales. A split counts its cash part first
    // (never more than the total) and the rest as bank, so the two always add
    // up to the sale's total. What a part-payment or debt sale took at the
    // counter is cash in the drawer, so it counts as today's cash.
    std::string sql =
        "SELECT "
        "COALESCE(wide_sum(CASE WHEN s.created_at >= ?1 THEN s.total_kobo END), 0), "
        "COALESCE(wide_sum(CASE WHEN s.created_at >= ?1 THEN CASE "
        "  WHEN s.is_split THEN MIN(s.split_cash_kobo, s.total_kobo) "
        "  WHEN s.payment_method = 'cash' THEN s.total_kobo "
        "  WHEN s.payment_method IN ('partial', 'debt') THEN s.amount_paid_kobo "
        "  ELSE 0 END END), 0), "
        "COALESCE(wide_sum(CASE WHEN s.created_at >= ?1 THEN CASE "
        "  WHEN s.is_split THEN s.total_kobo - MIN(s.split_cash_kobo, s.total_kobo) "
        "  WHEN s.payment_method = 'bank' THEN s.total_kobo ELSE 0 END END), 0), "
        "COUNT(CASE WHEN s.created_at >= ?1 THEN 1 END), "
        "COUNT(CASE WHEN s.payment_method = 'debt' AND s.created_at >= ?1 THEN 1 END), "
        "COALESCE(wide_sum(CASE WHEN s.payment_method = 'debt' AND s.created_at >= ?1 "
        "  THEN s.total_kobo END), 0), "
        "COALESCE(wide_sum(CASE WHEN s.payment_method = 'debt' AND s.created_at >= ?1 "
        "  THEN COALESCE(d.remaining_kobo, s.balance_kobo) END), 0), "
        "COUNT(CASE WHEN s.payment_method = 'debt' AND s.created_at >= ?2 THEN 1 END), "
        "COALESCE(wide_sum(CASE WHEN s.payment_method = 'debt' AND s.created_at >= ?2 "
        "  THEN s.total_kobo END), 0), "
        "COALESCE(wide_sum(CASE WHEN s.payment_method = 'debt' AND s.created_at >= ?2 "
        "  THEN COALESCE(d.remaining_kobo, s.balance_kobo) END), 0), "
        "COUNT(CASE WHEN s.payment_method = 'debt' THEN 1 END), "
        "COALESCE(wide_sum(CASE WHEN s.payment_method = 'debt' THEN s.total_kobo END), 0), "
        "COALESCE(wide_sum(CASE WHEN s.payment_method = 'debt' "
        "  THEN COALESCE(d.remaining_kobo, s.balance_kobo) END), 0), "
        "COUNT(CASE WHEN s.payment_method = 'partial' AND s.created_at >= ?1 THEN 1 END), "
        "COALESCE(wide_sum(CASE WHEN s.payment_method = 'partial' AND s.created_at >= ?1 "
        "  THEN s.total_kobo END), 0), "
        "COALESCE(wide_sum(CASE WHEN s.payment_method = 'partial' AND s.created_at >= ?1 "
        "  THEN COALESCE(d.remaining_kobo, s.balance_kobo) END), 0), "
        "COUNT(CASE WHEN s.payment_method = 'partial' AND s.created_at >= ?2 THEN 1 END), "
        "COALESCE(wide_sum(CASE WHEN s.payment_method = 'partial' AND s.created_at >= ?2 "
        "  THEN s.total_kobo END), 0), "
        "COALESCE(wide_sum(CASE WHEN s.payment_method = 'partial' AND s.created_at >= ?2 "
        "  THEN COALESCE(d.remaining_kobo, s.balance_kobo) END), 0), "
        "COUNT(CASE WHEN s.payment_method = 'partial' THEN 1 END), "
        "COALESCE(wide_sum(CASE WHEN s.payment_method = 'partial' THEN s.total_kobo END), 0), "
        "COALESCE(wide_sum(CASE WHEN s.payment_method = 'partial' "
        "  THEN COALESCE(d.remaining_kobo, s.balance_kobo) END), 0) "
        "FROM sales s LEFT JOIN debts d ON d.id = s.debt_id AND d.business_id = s.business_id "
        "AND d.deleted_at IS NULL WHERE s.business_id = ?3";
    // The branch has the highest number, so leaving it out does not renumber the others.
    if (branch_id) sql += " AND s.branch_id = ?4";
    Query q(db_, sql.c_str());
    q.bind(today_ms).bind(week_ms).bind(business_id);
    if (branch_id) q.bind(*branch_id);
    SaleFigures f;
    if (!q.next()) return f;
    int c = 0;
    f.today_revenue_kobo = q.int64(c++);
    f.today_cash_kobo = q.int64(c++);
    f.today_bank_kobo = q.int64(c++);
    f.today_count = q.int64(c++);
    // This order repeats the SELECT's: debt then partial, each for today, the week and overall.
    // Swapping two entries would put figures under the wrong heading without any error.
    for (SaleStatRow* s : {&f.debt_today, &f.debt_week, &f.debt_overall, &f.partial_today,
                           &f.partial_week, &f.partial_overall}) {
      s->count = q.int64(c++);
      s->total_kobo = q.int64(c++);
      s->remaining_kobo = q.int64(c++);
    }
    f.today_debt_remaining_kobo = f.debt_today.remaining_kobo;
    f.today_partial_remaining_kobo = f.partial_today.remaining_kobo;
    return f;
  }

  // Covers the sales the filter picks, so it describes one customer only when customer_id is set.
  // With no sales there is still one row: count and spent are 0, and last_at is none because MAX
  // of nothing is NULL.
  CustomerSummaryRow customer_summary(const std::string& business_id,
                                      const SaleFilter& f) override {
    std::string sql =
        "SELECT COUNT(*), COALESCE(wide_sum(s.total_kobo), 0), MAX(s.created_at) FROM sales s" +
        sale_where(f);
    Query q(db_, sql.c_str());
    bind_sale_filter(q, business_id, f);
    CustomerSummaryRow r;
    if (q.next()) {
      r.count = q.int64(0);
      r.spent_kobo = q.int64(1);
      r.last_at = q.opt_int64(2);
    }
    return r;
  }

  // For 6 quarters at 1001 kobo with 100 off: (6006 + 2) / 4 = 1502, less 100 is 1402. Two lines
  // of an item in one sale count as one sale. An item sold under several names shows the one that
  // sorts last. The 5 in ORDER BY means the fifth column, the amount, which settles equal
  // quantities before the item id does.
  std::vector<TopProductRow> top_products(const std::string& business_id, const SaleFilter& f,
                                          int64_t limit) override {
    // Amounts per line in kobo: quarters × price / 4, rounded half up.
    std::string sql =
        "SELECT l.item_id, MAX(l.name), wide_sum(l.quantity_q), COUNT(DISTINCT l.sale_id), "
        "wide_sum((l.quantity_q * l.selling_kobo + 2) / 4 - l.discount_kobo) "
        "FROM sale_lines l JOIN sales s ON s.id = l.sale_id" +
        sale_where(f) +
        " GROUP BY l.item_id ORDER BY wide_sum(l.quantity_q) DESC, 5 DESC, l.item_id LIMIT ?";
    Query q(db_, sql.c_str());
    bind_sale_filter(q, business_id, f);
    q.bind(limit);
    std::vector<TopProductRow> out;
    while (q.next()) {
      out.push_back({q.text(0), q.text(1), q.int64(2), q.int64(3), q.int64(4)});
    }
    return out;
  }

 private:
  // Appends to s.lines, so the sale must come in with none. It looks up by sale id alone, since
  // the callers have already matched the business. The buying cost of a line is not read here.
  void load_lines(SaleRow& s) {
    Query q(db_,
            "SELECT item_id, name, category, category_name, package_type, quantity_q, "
            "selling_kobo, discount_kobo FROM sale_lines WHERE sale_id = ? ORDER BY line_no");
    q.bind(s.id);
    while (q.next()) {
      SaleLineRow l;
      l.item_id = q.text(0);
      l.name = q.text(1);
      l.category = q.text(2);
      l.category_name = q.text(3);
      l.package_type = q.text(4);
      l.quantity_q = q.int64(5);
      l.selling_kobo = q.int64(6);
      l.discount_kobo = q.int64(7);
      s.lines.push_back(std::move(l));
    }
  }

  Db& db_;
};

// ---- debts ----------------------------------------------------------------

#define MV_DEBT_COLUMNS                                                                      \
  "id, business_id, type, party_name, party_phone, amount_kobo, paid_kobo, remaining_kobo, " \
  "status, date_incurred, due_date, note, sale_id, customer_id, created_at, updated_at"

// Follows the order of MV_DEBT_COLUMNS. deleted_at is not among them, so a row cannot tell that it
// was deleted; the queries leave such rows out instead.
DebtRow read_debt(const Query& q) {
  DebtRow r;
  int c = 0;
  r.id = q.text(c++);
  r.business_id = q.text(c++);
  r.type = q.text(c++);
  r.party_name = q.text(c++);
  r.party_phone = q.text(c++);
  r.amount_kobo = q.int64(c++);
  r.paid_kobo = q.int64(c++);
  r.remaining_kobo = q.int64(c++);
  r.status = q.text(c++);
  r.date_incurred = q.text(c++);
  r.due_date = q.opt_text(c++);
  r.note = q.text(c++);
  r.sale_id = q.opt_text(c++);
  r.customer_id = q.opt_text(c++);
  r.created_at = q.int64(c++);
  r.updated_at = q.int64(c++);
  return r;
}

// The WHERE of a debts list or count; values are bound by bind_debt_filter in
// the same order.
std::string debt_where(const DebtFilter& f) {
  std::string sql = " WHERE business_id = ? AND deleted_at IS NULL";
  if (f.type) sql += " AND type = ?";
  if (f.status) sql += " AND status = ?";
  if (f.search) sql += " AND party_name LIKE ? ESCAPE '\\'";
  return sql;
}

// Keeps the order of debt_where. Type and search without a status bind three values: the business,
// the type and one pattern, as only the party name is searched.
void bind_debt_filter(Query& q, const std::string& business_id, const DebtFilter& f) {
  q.bind(business_id);
  if (f.type) q.bind(*f.type);
  if (f.status) q.bind(*f.status);
  if (f.search) q.bind(contains_pattern(*f.search));
}

class SqliteDebtRepo : public DebtRepo {
 public:
  explicit SqliteDebtRepo(Db& db) : db_(db) {}

  // deleted_at is not named, so it starts as NULL, which marks the debt as live.
  void insert(const DebtRow& r) override {
    Query(db_,
          "INSERT INTO debts(id, business_id, type, party_name, party_phone, amount_kobo, "
          "paid_kobo, remaining_kobo, status, date_incurred, due_date, note, sale_id, "
          "customer_id, created_at, updated_at) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
        .bind(r.id)
        .bind(r.business_id)
        .bind(r.type)
        .bind(r.party_name)
        .bind(r.party_phone)
        .bind(r.amount_kobo)
        .bind(r.paid_kobo)
        .bind(r.remaining_kobo)
        .bind(r.status)
        .bind(r.date_incurred)
        .bind(r.due_date)
        .bind(r.note)
        .bind(r.sale_id)
        .bind(r.customer_id)
        .bind(r.created_at)
        .bind(r.updated_at)
        .run();
  }

  // A deleted debt is reported as not found, the same as an unknown id.
  std::optional<DebtRow> find(const std::string& business_id, const std::string& id) override {
    Query q(db_, "SELECT " MV_DEBT_COLUMNS
                 " FROM debts WHERE business_id = ? AND id = ? AND deleted_at IS NULL");
    q.bind(business_id).bind(id);
    if (!q.next()) return std::nullopt;
    return read_debt(q);
  }

  std::vector<DebtEntryRow> entries(const std::string& business_id,
                                    const std::string& debt_id) override {
    // Entries of the same millisecond keep the order they were inserted in, through rowid. The
    // debt's own deleted_at is not looked at.
    Query q(db_,
            "SELECT id, debt_id, business_id, kind, amount_kobo, date, note, recorded_by_name, "
            "created_at FROM debt_entries WHERE business_id = ? AND debt_id = ? "
            "ORDER BY created_at, rowid");
    q.bind(business_id).bind(debt_id);
    std::vector<DebtEntryRow> out;
    while (q.next()) {
      DebtEntryRow e;
      e.id = q.text(0);
      e.debt_id = q.text(1);
      e.business_id = q.text(2);
      e.kind = q.text(3);
      e.amount_kobo = q.int64(4);
      e.date = q.text(5);
      e.note = q.text(6);
      e.recorded_by_name = q.text(7);
      e.created_at = q.int64(8);
      out.push_back(std::move(e));
    }
    return out;
  }

  std::vector<DebtRow> list(const std::string& business_id, const DebtFilter& filter,
                            int64_t offset, int64_t limit) override {
    // The id only fixes the order of debts created in the same millisecond, so that paging stays
    // steady.
    std::string sql = "SELECT " MV_DEBT_COLUMNS " FROM debts" + debt_where(filter) +
                      " ORDER BY created_at DESC, id DESC LIMIT ? OFFSET ?";
    Query q(db_, sql.c_str());
    bind_debt_filter(q, business_id, filter);
    q.bind(limit).bind(offset);
    std::vector<DebtRow> out;
    while (q.next()) out.push_back(read_debt(q));
    return out;
  }

  int64_t count(const std::string& business_id, const DebtFilter& filter) override {
    std::string sql = "SELECT COUNT(*) FROM debts" + debt_where(filter);
    Query q(db_, sql.c_str());
    bind_debt_filter(q, business_id, filter);
    return q.next() ? q.int64(0) : 0;
  }

  // Only logs the entry. The debt's own amounts and status stay as they are until update_totals
  // writes them.
  void add_entry(const DebtEntryRow& e) override {
    Query(db_,
          "INSERT INTO debt_entries(id, debt_id, business_id, kind, amount_kobo, date, note, "
          "recorded_by_name, created_at) VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9)")
        .bind(e.id)
        .bind(e.debt_id)
        .bind(e.business_id)
        .bind(e.kind)
        .bind(e.amount_kobo)
        .bind(e.date)
        .bind(e.note)
        .bind(e.recorded_by_name)
        .bind(e.created_at)
        .run();
  }

  // Repayments of 3000 and 2000 with an addition of 1000 give 5000 repaid and 1000 added. An entry
  // of another kind counts in neither sum, and a debt without entries gives 0 for both.
  DebtEntryTotals entry_totals(const std::string& business_id,
                               const std::string& debt_id) override {
    Query q(db_,
            "SELECT COALESCE(wide_sum(CASE WHEN kind = 'repayment' THEN amount_kobo END), 0), "
            "COALESCE(wide_sum(CASE WHEN kind = 'addition' THEN amount_kobo END), 0) "
            "FROM debt_entries WHERE business_id = ?1 AND debt_id = ?2");
    q.bind(business_id).bind(debt_id);
    DebtEntryTotals t;
    if (q.next()) {
      t.repaid_kobo = q.int64(0);
      t.added_kobo = q.int64(1);
    }
    return t;
  }

  // Stores the amounts and status as the caller worked them out, with no check that they agree.
  // The binds follow the parameter numbers, not their place in the text, so business and id come
  // first though the WHERE stands last.
  void update_totals(const DebtRow& r) override {
    Query(db_,
          "UPDATE debts SET amount_kobo = ?3, paid_kobo = ?4, remaining_kobo = ?5, "
          "status = ?6, updated_at = ?7 WHERE business_id = ?1 AND id = ?2")
        .bind(r.business_id)
        .bind(r.id)
        .bind(r.amount_kobo)
        .bind(r.paid_kobo)
        .bind(r.remaining_kobo)
        .bind(r.status)
        .bind(r.updated_at)
        .run();
  }

  // Marks the debt and keeps its row and entries. A second removal matches nothing, so the first
  // deletion time stands. From then on, figures takes the sale's stored balance as what remains.
  void remove(const std::string& business_id, const std::string& id, int64_t now) override {
    Query(db_,
          "UPDATE debts SET deleted_at = ?3 WHERE business_id = ?1 AND id = ?2 AND "
          "deleted_at IS NULL")
        .bind(business_id)
        .bind(id)
        .bind(now)
        .run();
  }

 private:
  Db& db_;
};

}  // namespace

// Ties each repo interface to its SQLite class, so that a caller asking a transaction for the
// interface, as sold_items does, need not know the engine.
void add_sale_repos(SqliteEngine& engine) {
  engine.add_repo<SaleRepo, SqliteSaleRepo>();
  engine.add_repo<CustomerRepo, SqliteCustomerRepo>();
  engine.add_repo<DebtRepo, SqliteDebtRepo>();
  // The sold-items SQL is shared between engines, so only its template is filled in here with
  // SQLite's Db and Query.
  engine.add_repo<SoldItemsRepo, SqlSoldItemsRepo<Db, Query>>();
}

}  // namespace mv::storage::sqlite
