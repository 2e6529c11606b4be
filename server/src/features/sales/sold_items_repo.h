// What each item sold over a span of time, from the sale lines: quantity,
// amount after line discounts and the buying cost each line carried when it
// was sold. The SQL means the same on SQLite and PostgreSQL (parameters $1,
// $2, ... each once and in order; sums through wide_sum).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace mv::storage {

// One item and package type sold in the span, with the item as it stands now
// when it is still live.
struct SoldPackageRow {
  std::string item_id;
  std::string package_type;
  std::string sold_name;            // the name it was last sold under
  std::string sold_category;        // the category name (else text) it was sold under
  int64_t quantity_q = 0;           // packages sold, in quarters
  int64_t amount_kobo = 0;          // price × quantity less line discounts
  int64_t cost_kobo = 0;            // buying price × quantity, as each line carried it
  std::optional<std::string> name;  // none: the item is gone
  std::string category;             // its category's name, or older free text
  int64_t selling_kobo = 0;         // per piece
  int64_t items_per_q = 0;          // pieces in one package of this type (0: one)
};

class SoldItemsRepo {
 public:
  virtual ~SoldItemsRepo() = default;
  // Sales that count at a moment in [from_ms, to_ms), of one branch or all.
  virtual std::vector<SoldPackageRow> sold(const std::string& business_id,
                                           const std::optional<std::string>& branch_id,
                                           int64_t from_ms, int64_t to_ms) = 0;
};

template <class Db, class Query>
class SqlSoldItemsRepo : public SoldItemsRepo {
 public:
  explicit SqlSoldItemsRepo(Db& db) : db_(db) {}

  std::vector<SoldPackageRow> sold(const std::string& business_id,
                                   const std::optional<std::string>& branch_id, int64_t from_ms,
                                   int64_t to_ms) override {
    int n = 0;
    auto p = [&n] { return "$" + std::to_string(++n); };
    std::string sql =
        "SELECT g.item_id, g.package_type, g.sold_name, g.sold_category, g.quantity_q, g.amount,"
        " g.cost, i.name, COALESCE(i.category, ''), COALESCE(i.piece_selling_kobo, 0),"
        " COALESCE(CASE g.package_type WHEN 'carton' THEN i.carton_items_per_q"
        " WHEN 'roll' THEN i.roll_items_per_q WHEN 'pack' THEN i.pack_items_per_q END, 0)"
        " FROM (SELECT l.item_id AS item_id, l.package_type AS package_type,"
        " MAX(l.name) AS sold_name,"
        " MAX(CASE WHEN l.category_name <> '' THEN l.category_name ELSE l.category END)"
        " AS sold_category,"
        " wide_sum(l.quantity_q) AS quantity_q,"
        " wide_sum((l.quantity_q * l.selling_kobo + 2) / 4 - l.discount_kobo) AS amount,"
        " wide_sum((l.quantity_q * l.buying_kobo + 2) / 4) AS cost"
        " FROM sales s JOIN sale_lines l ON l.sale_id = s.id"
        " WHERE s.business_id = " +
        p();
    if (branch_id) sql += " AND s.branch_id = " + p();
    sql += " AND s.sold_at >= " + p();
    sql += " AND s.sold_at < " + p();
    sql +=
        " AND s.status NOT IN ('Cancelled', 'Void')"
        " GROUP BY l.item_id, l.package_type) g"
        " LEFT JOIN inventory_items i ON i.id = g.item_id AND i.business_id = " +
        p() + " AND i.deleted_at IS NULL";
    // An item names a category of the business by id, or carries older free
    // text as it came; the few categories are read once, not joined per row.
    std::unordered_map<std::string, std::string> category_names;
    {
      Query c(db_, "SELECT id, name FROM categories WHERE business_id = $1");
      c.bind(business_id);
      while (c.next()) category_names.emplace(c.text(0), c.text(1));
    }
    Query q(db_, sql.c_str());
    q.bind(business_id);
    if (branch_id) q.bind(*branch_id);
    q.bind(from_ms).bind(to_ms).bind(business_id);
    std::vector<SoldPackageRow> out;
    while (q.next()) {
      SoldPackageRow& r = out.emplace_back();
      r.item_id = q.text(0);
      r.package_type = q.text(1);
      r.sold_name = q.text(2);
      r.sold_category = q.text(3);
      r.quantity_q = q.int64(4);
      r.amount_kobo = q.int64(5);
      r.cost_kobo = q.int64(6);
      r.name = q.opt_text(7);
      r.category = q.text(8);
      if (auto named = category_names.find(r.category); named != category_names.end()) {
        r.category = named->second;
      }
      r.selling_kobo = q.int64(9);
      r.items_per_q = q.int64(10);
    }
    return out;
  }

 private:
  Db& db_;
};

}  // namespace mv::storage
