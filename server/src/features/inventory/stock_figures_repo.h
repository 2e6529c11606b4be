// Read-only figures over a business's live items: the expiry watch (items
// that carry an expiry date) and the stock on hand at buying price. The SQL
// means the same on SQLite and PostgreSQL: parameters are $1, $2, ... each
// once and in order, expiry dates are YYYY-MM-DD text (ordered byte-wise on
// both), searches fold ASCII letters only on both.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "storage/like_pattern.h"

namespace mv::storage {

// Items that carry an expiry date, narrowed by branch, category, text and a
// window of expiry dates (inclusive, YYYY-MM-DD; either end may be open).
struct ExpiryFilter {
  std::optional<std::string> branch_id;
  std::optional<std::string> category;
  std::optional<std::string> search;  // name, batch number or barcode, any case
  std::optional<std::string> from_day;
  std::optional<std::string> to_day;
};

// Items per window of expiry dates.
struct ExpiryCounts {
  int64_t monitored = 0;
  int64_t expired = 0;
  int64_t in_1_week = 0;
  int64_t in_2_weeks = 0;
  int64_t in_1_month = 0;
  int64_t in_2_months = 0;
  int64_t in_3_months = 0;
};

// The last day (YYYY-MM-DD) of each window, counted from today.
struct ExpiryWindows {
  std::string today;
  std::string week;
  std::string two_weeks;
  std::string month;
  std::string two_months;
  std::string three_months;
};

// One live item in stock.
struct StockRow {
  std::string id;
  std::string name;
  std::string category;  // the category's name, older free text, or ""
  int64_t quantity_q = 0;
  int64_t buying_kobo = 0;  // per piece
};

class StockFiguresRepo {
 public:
  virtual ~StockFiguresRepo() = default;
  // Soonest expiry first (then by name): the ids of one page.
  virtual std::vector<std::string> expiry_ids(const std::string& business_id,
                                              const ExpiryFilter& filter, int64_t offset,
                                              int64_t limit) = 0;
  virtual int64_t expiry_count(const std::string& business_id, const ExpiryFilter& filter) = 0;
  virtual ExpiryCounts expiry_counts(const std::string& business_id,
                                     const std::optional<std::string>& branch_id,
                                     const ExpiryWindows& windows) = 0;
  // Live items with more than 0 pieces in stock, by name.
  virtual std::vector<StockRow> in_stock(const std::string& business_id,
                                         const std::optional<std::string>& branch_id) = 0;
};

// The repository on either engine's Db and Query.
template <class Db, class Query>
class SqlStockFiguresRepo : public StockFiguresRepo {
 public:
  explicit SqlStockFiguresRepo(Db& db) : db_(db) {}

  std::vector<std::string> expiry_ids(const std::string& business_id, const ExpiryFilter& f,
                                      int64_t offset, int64_t limit) override {
    int n = 0;
    // The filter first: it numbers its own parameters.
    std::string sql = "SELECT i.id FROM inventory_items i" + where(f, n);
    sql += " ORDER BY i.expiry_date, i.name, i.id LIMIT $" + std::to_string(n + 1) + " OFFSET $" +
           std::to_string(n + 2);
    Query q(db_, sql.c_str());
    bind(q, business_id, f);
    q.bind(limit).bind(offset);
    std::vector<std::string> out;
    while (q.next()) out.push_back(q.text(0));
    return out;
  }

  int64_t expiry_count(const std::string& business_id, const ExpiryFilter& f) override {
    int n = 0;
    std::string sql = "SELECT COUNT(*) FROM inventory_items i" + where(f, n);
    Query q(db_, sql.c_str());
    bind(q, business_id, f);
    return q.next() ? q.int64(0) : 0;
  }

  ExpiryCounts expiry_counts(const std::string& business_id,
                             const std::optional<std::string>& branch_id,
                             const ExpiryWindows& w) override {
    // Each window's end is bound once per use, as the shared numbering needs.
    std::string sql =
        "SELECT COUNT(*),"
        " COALESCE(SUM(CASE WHEN expiry_date < $1 THEN 1 ELSE 0 END), 0),"
        " COALESCE(SUM(CASE WHEN expiry_date >= $2 AND expiry_date <= $3 THEN 1 ELSE 0 END), 0),"
        " COALESCE(SUM(CASE WHEN expiry_date >= $4 AND expiry_date <= $5 THEN 1 ELSE 0 END), 0),"
        " COALESCE(SUM(CASE WHEN expiry_date >= $6 AND expiry_date <= $7 THEN 1 ELSE 0 END), 0),"
        " COALESCE(SUM(CASE WHEN expiry_date >= $8 AND expiry_date <= $9 THEN 1 ELSE 0 END), 0),"
        " COALESCE(SUM(CASE WHEN expiry_date >= $10 AND expiry_date <= $11 THEN 1 ELSE 0 END), 0)"
        " FROM inventory_items WHERE business_id = $12";
    if (branch_id) sql += " AND branch_id = $13";
    sql += " AND deleted_at IS NULL AND expiry_date IS NOT NULL AND expiry_date <> ''";
    Query q(db_, sql.c_str());
    q.bind(w.today)
        .bind(w.today)
        .bind(w.week)
        .bind(w.today)
        .bind(w.two_weeks)
        .bind(w.today)
        .bind(w.month)
        .bind(w.today)
        .bind(w.two_months)
        .bind(w.today)
        .bind(w.three_months)
        .bind(business_id);
    if (branch_id) q.bind(*branch_id);
    ExpiryCounts c;
    if (q.next()) {
      c.monitored = q.int64(0);
      c.expired = q.int64(1);
      c.in_1_week = q.int64(2);
      c.in_2_weeks = q.int64(3);
      c.in_1_month = q.int64(4);
      c.in_2_months = q.int64(5);
      c.in_3_months = q.int64(6);
    }
    return c;
  }

  std::vector<StockRow> in_stock(const std::string& business_id,
                                 const std::optional<std::string>& branch_id) override {
    // An item names a category of the business by id, or carries older free
    // text as it came. The business's few categories are read once rather
    // than looked up for each of what may be a hundred thousand items.
    std::unordered_map<std::string, std::string> category_names;
    {
      Query c(db_, "SELECT id, name FROM categories WHERE business_id = $1");
      c.bind(business_id);
      while (c.next()) category_names.emplace(c.text(0), c.text(1));
    }
    std::string where = " FROM inventory_items WHERE business_id = $1";
    if (branch_id) where += " AND branch_id = $2";
    where += " AND deleted_at IS NULL AND total_quantity_q > 0";
    std::vector<StockRow> out;
    {
      // Sized first: growing a vector of this many rows copies it again and again.
      Query n(db_, ("SELECT COUNT(*)" + where).c_str());
      n.bind(business_id);
      if (branch_id) n.bind(*branch_id);
      if (n.next()) out.reserve(static_cast<size_t>(n.int64(0)));
    }
    Query q(db_, ("SELECT id, name, category, total_quantity_q, piece_buying_kobo" + where +
                  " ORDER BY name, id")
                     .c_str());
    q.bind(business_id);
    if (branch_id) q.bind(*branch_id);
    while (q.next()) {
      StockRow& r = out.emplace_back();
      r.id = q.text(0);
      r.name = q.text(1);
      r.category = q.text(2);
      if (auto named = category_names.find(r.category); named != category_names.end()) {
        r.category = named->second;
      }
      r.quantity_q = q.int64(3);
      r.buying_kobo = q.int64(4);
    }
    return out;
  }

 private:
  // The WHERE of a list or count; `n` ends as the number of its parameters.
  static std::string where(const ExpiryFilter& f, int& n) {
    auto p = [&n] { return "$" + std::to_string(++n); };
    std::string sql = " WHERE i.business_id = " + p();
    if (f.branch_id) sql += " AND i.branch_id = " + p();
    if (f.category) sql += " AND i.category = " + p();
    sql += " AND i.deleted_at IS NULL AND i.expiry_date IS NOT NULL AND i.expiry_date <> ''";
    if (f.from_day) sql += " AND i.expiry_date >= " + p();
    if (f.to_day) sql += " AND i.expiry_date <= " + p();
    if (f.search) {
      std::string a = p();
      std::string b = p();
      std::string c = p();
      sql += " AND (lower(i.name) LIKE " + a + " ESCAPE '\\' OR lower(i.batch_number) LIKE " + b +
             " ESCAPE '\\' OR lower(i.barcode) LIKE " + c + " ESCAPE '\\')";
    }
    return sql;
  }

  static void bind(Query& q, const std::string& business_id, const ExpiryFilter& f) {
    q.bind(business_id);
    if (f.branch_id) q.bind(*f.branch_id);
    if (f.category) q.bind(*f.category);
    if (f.from_day) q.bind(*f.from_day);
    if (f.to_day) q.bind(*f.to_day);
    if (f.search) {
      std::string pattern = like_pattern(*f.search);
      q.bind(pattern).bind(pattern).bind(pattern);
    }
  }

  // "%text%" lowered (ASCII), with LIKE's own characters escaped.
  static std::string like_pattern(std::string text) {
    for (char& ch : text) {
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    return contains_pattern(text);
  }

  Db& db_;
};

}  // namespace mv::storage
