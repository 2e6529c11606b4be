/*
 * Stores and reads a business's stock items in SQLite, with their selling price history and the
 * log of stock adjustments. Item reads share one column list, which read_item consumes by
 * position, and writes share bind_content in the same way. Lists and counts build their SQL in
 * from_where and then bind values in bind_filter, so those two must branch alike. A filter decides
 * the route: the trigram index for longer searches, the kept counts for at most a branch, and a
 * query over the items for the rest. The search index and the counts are kept up by triggers in
 * the migrations, which need a business's search scope to exist before its items.
 */
#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "features/inventory/inventory_blocks.h"
#include "features/inventory/inventory_family.h"
#include "features/inventory/inventory_repo.h"
#include "features/inventory/stock_figures_repo.h"
#include "storage/like_pattern.h"
#include "storage/sqlite/sqlite_db.h"
#include "storage/sqlite/sqlite_engine.h"

namespace mv::storage::sqlite {

namespace {

// Columns of a read, in the order read_item expects; `i` is the item, `b` its
// branch and `c` its category (both joined within the same business).
#define MV_ITEM_COLUMNS                                                                         \
  "i.id, i.business_id, i.branch_id, i.category, i.name, i.size, i.barcode, i.barcode_source, " \
  "i.total_quantity_q, "                                                                        \
  "i.carton_quantity_q, i.carton_items_per_q, i.carton_pieces_per_q, i.carton_buying_kobo, "    \
  "i.carton_selling_kobo, "                                                                     \
  "i.roll_quantity_q, i.roll_items_per_q, i.roll_pieces_per_q, i.roll_buying_kobo, "            \
  "i.roll_selling_kobo, "                                                                       \
  "i.pack_quantity_q, i.pack_items_per_q, i.pack_pieces_per_q, i.pack_buying_kobo, "            \
  "i.pack_selling_kobo, "                                                                       \
  "i.box_quantity_q, i.box_items_per_q, i.box_pieces_per_q, i.box_buying_kobo, "                \
  "i.box_selling_kobo, "                                                                        \
  "i.piece_quantity_q, i.piece_buying_kobo, i.piece_selling_kobo, i.batch_number, "             \
  "i.expiry_date, i.created_at, i.updated_at, b.branch_name, c.name"

// Left joins keep an item whose category is '' or matches no row; its joined name is then null.
// The joins hold no placeholders, so adding or dropping them does not shift the bound values.
#define MV_ITEM_JOINS                                                             \
  " LEFT JOIN branches b ON b.id = i.branch_id AND b.business_id = i.business_id" \
  " LEFT JOIN categories c ON c.id = i.category AND c.business_id = i.business_id"

// Stops before the WHERE. Callers append their condition as an adjacent string literal, which has
// to begin with a space.
#define MV_ITEM_SELECT "SELECT " MV_ITEM_COLUMNS " FROM inventory_items i" MV_ITEM_JOINS

// Walks the columns with one running index and checks no names, so a column added to
// MV_ITEM_COLUMNS must be read here at the same place, or every later field takes its neighbour's
// value.
InventoryItemRow read_item(const Query& q) {
  InventoryItemRow r;
  int c = 0;
  r.id = q.text(c++);
  r.business_id = q.text(c++);
  r.branch_id = q.text(c++);
  r.category = q.text(c++);
  r.name = q.text(c++);
  r.size = q.text(c++);
  r.barcode = q.opt_text(c++);
  r.barcode_source = q.opt_text(c++);
  r.total_quantity_q = q.int64(c++);
  // Columns 9 to 28, five for each package. The SQL names carton, roll, pack and box in that
  // order, and `packages` must hold them in the same order.
  for (auto& p : r.packages) {
    p.quantity_q = q.int64(c++);
    p.items_per_q = q.int64(c++);
    p.pieces_per_q = q.int64(c++);
    p.buying_kobo = q.int64(c++);
    p.selling_kobo = q.int64(c++);
  }
  r.piece_quantity_q = q.int64(c++);
  r.piece_buying_kobo = q.int64(c++);
  r.piece_selling_kobo = q.int64(c++);
  r.batch_number = q.opt_text(c++);
  r.expiry_date = q.opt_text(c++);
  r.created_at = q.int64(c++);
  r.updated_at = q.int64(c++);
  // Optional because the left joins give null when no branch or category matched.
  r.branch_name = q.opt_text(c++);
  r.category_name = q.opt_text(c++);
  return r;
}

// Binds the columns that create and update both write, in one fixed order.
void bind_content(Query& q, const InventoryItemRow& r) {
  q.bind(r.branch_id)
      .bind(r.category)
      .bind(r.name)
      .bind(r.size)
      .bind(r.barcode)
      .bind(r.barcode_source)
      .bind(r.total_quantity_q);
  for (const auto& p : r.packages) {
    q.bind(p.quantity_q)
        .bind(p.items_per_q)
        .bind(p.pieces_per_q)
        .bind(p.buying_kobo)
        .bind(p.selling_kobo);
  }
  // These six end the 33 shared values. After them the insert binds id, business_id and created_at
  // as 34 to 36, while the update binds business_id and id for its WHERE.
  q.bind(r.piece_quantity_q)
      .bind(r.piece_buying_kobo)
      .bind(r.piece_selling_kobo)
      .bind(r.batch_number)
      .bind(r.expiry_date)
      .bind(r.updated_at);
}

// Searches shorter than a trigram cannot use the index; they scan the
// business's items with LIKE instead.
constexpr size_t kTrigram = 3;

// Counts characters, not bytes, because trigrams are made of characters: "éa" is three bytes but
// only two characters, too short for the index to match.
size_t utf8_length(const std::string& s) {
  size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped. For "é", 0xC3 counts and 0xA9
  // does not, giving 1.
  for (unsigned char ch : s) n += (ch & 0xC0) != 0x80;
  return n;
}

// The search text as one FTS5 phrase (quotes doubled), so that none of its
// characters act as query syntax.
std::string fts_phrase(const std::string& text) {
  std::string out = "\"";
  for (char ch : text) {
    out += ch;
    // A doubled quote is a literal quote inside an FTS5 phrase: 5" pipe becomes "5"" pipe".
    if (ch == '"') out += '"';
  }
  return out + "\"";
}

// The single test for using the trigram index. The SQL text, the binding and the early returns in
// list and count all depend on it giving the same answer for one filter.
bool indexed_search(const InventoryFilter& f) {
  return f.search && utf8_length(*f.search) >= kTrigram;
}

// Only the search text: the index alone can count the matches.
bool search_only(const InventoryFilter& f) {
  // `has_barcode` is tested for being set, not for its value, so asking for items without a
  // barcode also rules out the index-only count.
  return indexed_search(f) && !f.branch_id && !f.category && !f.has_barcode && !f.barcode_source;
}

// Must equal the shift written as 40 in the search migration and its triggers. With scope number
// 3, the item with `seq` 5 has index rowid 3 * 2^40 + 5 = 3298534883333.
constexpr int kScopeShift = 40;
// The low 40 bits, 1099511627775. A `seq` above this would run into the scope bits and point to
// another business's range.
constexpr int64_t kSeqMask = (int64_t{1} << kScopeShift) - 1;

// The rowids of one business's entries in the search index.
struct ScopeRange {
  // Both ends belong to the range, as BETWEEN expects.
  int64_t low;
  int64_t high;
};

// The FROM and WHERE of a list or count, built from fixed fragments only;
// every value is bound afterwards by bind_filter, in the same order.
std::string from_where(const InventoryFilter& f, bool with_joins) {
  std::string sql;
  if (indexed_search(f)) {
    // CROSS JOIN keeps the search index as the outer loop: only the matches
    // are read, however many items the business has.
    sql = " FROM inventory_search s CROSS JOIN inventory_items i ON i.seq = (s.rowid & " +
          std::to_string(kSeqMask) + ")";
  } else {
    sql = " FROM inventory_items i";
  }
  // Only a query that returns branch and category names needs these; counts and the inner pick of
  // `seq` values do without.
  if (with_joins) sql += MV_ITEM_JOINS;
  sql += " WHERE ";
  // The rowid range keeps the matches to one business inside the index, before any item is looked
  // up.
  if (indexed_search(f)) sql += "s.inventory_search MATCH ? AND s.rowid BETWEEN ? AND ? AND ";
  // Besides hiding removed items, the `deleted_at` condition is what lets SQLite use the partial
  // indexes, which are declared with the same condition.
  sql += "i.business_id = ? AND i.deleted_at IS NULL";
  if (f.branch_id) sql += " AND i.branch_id = ?";
  if (f.category) sql += " AND i.category = ?";
  // Adds fixed text and no placeholder for either value, which is why bind_filter has no step for
  // it.
  if (f.has_barcode)
    sql += *f.has_barcode ? " AND i.barcode IS NOT NULL" : " AND i.barcode IS NULL";
  if (f.barcode_source) sql += " AND i.barcode_source = ?";
  // A short search takes two placeholders, one for the name and one for the barcode. An item with
  // a null barcode can still match by name, since true OR null is true.
  if (f.search && !indexed_search(f)) {
    sql += " AND (i.name LIKE ? ESCAPE '\\' OR i.barcode LIKE ? ESCAPE '\\')";
  }
  return sql;
}

// `scope` is read only for an indexed search; for other filters the callers may pass a zero range.
void bind_filter(Query& q, const std::string& business_id, const InventoryFilter& f,
                 const ScopeRange& scope) {
  if (indexed_search(f)) q.bind(fts_phrase(*f.search)).bind(scope.low).bind(scope.high);
  q.bind(business_id);
  if (f.branch_id) q.bind(*f.branch_id);
  if (f.category) q.bind(*f.category);
  if (f.barcode_source) q.bind(*f.barcode_source);
  // The same pattern twice, once for each LIKE.
  if (f.search && !indexed_search(f))
    q.bind(contains_pattern(*f.search)).bind(contains_pattern(*f.search));
}

// Item reads and changes see live rows only. Price lookups, adjustment history and totals do not
// consult the item row, so they still answer for an item that has been removed.
class SqliteInventoryRepo : public InventoryRepo {
 public:
  explicit SqliteInventoryRepo(Db& db) : db_(db) {}

  void insert(const InventoryItemRow& r) override {
    // Has to run before the item is inserted: the search trigger takes the scope number from this
    // table and would index nothing without a row. OR IGNORE keeps the number a business already
    // has, on which its existing index rowids depend.
    Query(db_, "INSERT OR IGNORE INTO inventory_search_scopes(business_id) VALUES (?)")
        .bind(r.business_id)
        .run();
    // `seq` is left out so that SQLite assigns it, normally one above the highest in use;
    // newest-first lists rely on that. A barcode already held by a live item of the business
    // breaks the unique index.
    Query q(db_,
            "INSERT INTO inventory_items(branch_id, category, name, size, barcode, barcode_source, "
            "total_quantity_q, "
            "carton_quantity_q, carton_items_per_q, carton_pieces_per_q, carton_buying_kobo, "
            "carton_selling_kobo, roll_quantity_q, roll_items_per_q, roll_pieces_per_q, "
            "roll_buying_kobo, roll_selling_kobo, pack_quantity_q, pack_items_per_q, "
            "pack_pieces_per_q, pack_buying_kobo, pack_selling_kobo, box_quantity_q, "
            "box_items_per_q, box_pieces_per_q, box_buying_kobo, box_selling_kobo, "
            "piece_quantity_q, piece_buying_kobo, piece_selling_kobo, batch_number, expiry_date, "
            "updated_at, id, business_id, created_at) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    bind_content(q, r);
    q.bind(r.id).bind(r.business_id).bind(r.created_at).run();
    // Comes after the item because price rows refer to it. A new item has no earlier prices, so
    // all five are written, zeros included.
    record_prices(r, r.created_at);
  }

  std::optional<InventoryItemRow> find(const std::string& business_id,
                                       const std::string& id) override {
    // The business is part of the condition, so an id belonging to another business finds nothing.
    Query q(db_, MV_ITEM_SELECT " WHERE i.business_id = ? AND i.id = ? AND i.deleted_at IS NULL");
    q.bind(business_id).bind(id);
    if (!q.next()) return std::nullopt;
    return read_item(q);
  }

  std::optional<InventoryItemRow> find_by_barcode(const std::string& business_id,
                                                  const std::string& barcode) override {
    // At most one row can match, because the unique index covers live barcodes within a business;
    // no order or limit is needed.
    Query q(db_,
            MV_ITEM_SELECT " WHERE i.business_id = ? AND i.barcode = ? AND i.deleted_at IS NULL");
    q.bind(business_id).bind(barcode);
    if (!q.next()) return std::nullopt;
    return read_item(q);
  }

  std::vector<InventoryItemRow> list(const std::string& business_id, const InventoryFilter& f,
                                     const domain::PageWindow& window) override {
    std::vector<InventoryItemRow> out;
    auto range = scope(business_id);
    // Without a scope the business has no entries in the search index, so the page is empty. Past
    // this point an indexed search has a range.
    if (indexed_search(f) && !range) return out;
    // Newest first is the order of `seq`, which the search index yields as it
    // is (the low bits of its rowid), so a page of a search stops after its
    // last row instead of sorting every match.
    const std::string direction = window.from_end ? " ASC" : " DESC";
    // A deep page of a list filtered by at most a branch starts in the block
    // of `seq` numbers the kept counts point to.
    std::optional<SeqStart> start;
    if (!indexed_search(f) && branch_only(f) && starts_deep(window)) {
      // The blocks must come in the direction the page is read, hence `from_end` is passed on.
      // Without a start the page is empty and the items are not queried.
      start = seq_start(live_blocks(business_id, f.branch_id, window.from_end), window);
      if (!start) return out;
    }
    std::string sql;
    if (indexed_search(f)) {
      // Within one business the scope bits are equal, so ordering by `s.rowid` is ordering by
      // `seq`.
      sql = "SELECT " MV_ITEM_COLUMNS + from_where(f, /*with_joins=*/true) + " ORDER BY s.rowid" +
            direction + " LIMIT ? OFFSET ?";
    } else {
      // The page's rows are picked by their `seq` from an index alone, then
      // read with their branch and category: the rows a deep page steps over
      // are never read.
      sql = "SELECT " MV_ITEM_COLUMNS " FROM inventory_items i" MV_ITEM_JOINS
            " WHERE i.seq IN (SELECT i.seq" +
            from_where(f, /*with_joins=*/false) + (start ? " AND i.seq BETWEEN ? AND ?" : "") +
            " ORDER BY i.seq" + direction + " LIMIT ? OFFSET ?) ORDER BY i.seq" + direction;
    }
    Query q(db_, sql.c_str());
    bind_filter(q, business_id, f, range.value_or(ScopeRange{0, 0}));
    // These placeholders stand between the filter's and the LIMIT, so they are bound here. `start`
    // is never set for an indexed search, whose SQL lacks them.
    if (start) q.bind(start->low).bind(start->high);
    // With a start, the offset is counted inside the `seq` range and takes the place of the offset
    // from the beginning of the list.
    q.bind(window.take).bind(start ? start->skip : window.skip);
    while (q.next()) out.push_back(read_item(q));
    // A page from the end was read oldest first. With `seq` 1 to 5 and a page of two at the very
    // end, the query yields 1, 2 and the caller gets 2, 1, as in a newest-first list.
    if (window.from_end) std::reverse(out.begin(), out.end());
    return out;
  }

  // Tries the cheapest source that can answer the filter: the search index alone, then the kept
  // counts, then the items. The result has to agree with what list would return over all pages.
  int64_t count(const std::string& business_id, const InventoryFilter& f) override {
    auto range = scope(business_id);
    if (indexed_search(f) && !range) return 0;
    if (search_only(f)) {
      Query q(db_,
              "SELECT COUNT(*) FROM inventory_search WHERE inventory_search MATCH ? AND rowid "
              "BETWEEN ? AND ?");
      // `range` is set here, since search_only implies an indexed search and that case has already
      // returned when there is no scope.
      q.bind(fts_phrase(*f.search)).bind(range->low).bind(range->high);
      return q.next() ? q.int64(0) : 0;
    }
    if (branch_only(f)) {
      // Without a branch the rows of all branches are added up. SUM over no rows is null, so
      // COALESCE turns a business with no items into 0.
      Query q(db_, f.branch_id ? "SELECT COALESCE(SUM(live), 0) FROM inventory_live_counts WHERE "
                                 "business_id = ? AND branch_id = ?"
                               : "SELECT COALESCE(SUM(live), 0) FROM inventory_live_counts WHERE "
                                 "business_id = ?");
      q.bind(business_id);
      if (f.branch_id) q.bind(*f.branch_id);
      return q.next() ? q.int64(0) : 0;
    }
    std::string sql = "SELECT COUNT(*)" + from_where(f, /*with_joins=*/false);
    Query q(db_, sql.c_str());
    bind_filter(q, business_id, f, range.value_or(ScopeRange{0, 0}));
    return q.next() ? q.int64(0) : 0;
  }

  void update(const InventoryItemRow& r) override {
    Query q(db_,
            "UPDATE inventory_items SET branch_id = ?, category = ?, name = ?, size = ?, "
            "barcode = ?, barcode_source = ?, total_quantity_q = ?, "
            "carton_quantity_q = ?, carton_items_per_q = ?, carton_pieces_per_q = ?, "
            "carton_buying_kobo = ?, carton_selling_kobo = ?, "
            "roll_quantity_q = ?, roll_items_per_q = ?, roll_pieces_per_q = ?, "
            "roll_buying_kobo = ?, roll_selling_kobo = ?, "
            "pack_quantity_q = ?, pack_items_per_q = ?, pack_pieces_per_q = ?, "
            "pack_buying_kobo = ?, pack_selling_kobo = ?, "
            "box_quantity_q = ?, box_items_per_q = ?, box_pieces_per_q = ?, "
            "box_buying_kobo = ?, box_selling_kobo = ?, "
            "piece_quantity_q = ?, piece_buying_kobo = ?, piece_selling_kobo = ?, "
            "batch_number = ?, expiry_date = ?, updated_at = ? "
            "WHERE business_id = ? AND id = ? AND deleted_at IS NULL");
    bind_content(q, r);
    q.bind(r.business_id).bind(r.id).run();
    // Nothing changes when the item is unknown, removed or another business's, and then no price
    // may be recorded. The count must be read before record_prices runs its own inserts.
    if (db_.changes() > 0) record_prices(r, r.updated_at);
  }

  std::optional<int64_t> selling_price_at(const std::string& business_id,
                                          const std::string& item_id,
                                          const std::string& package_type, int64_t at_ms) override {
    // Takes the latest price in effect at `at_ms`, that moment included. With 500 from time 0 and
    // 650 from time 1000, 999 gives 500 and 1000 gives 650. When two rows share a time, the one
    // inserted later wins; before the first row there is no price.
    Query q(db_,
            "SELECT selling_kobo FROM inventory_prices WHERE business_id = ? AND item_id = ? AND "
            "package_type = ? AND effective_from <= ? ORDER BY effective_from DESC, rowid DESC "
            "LIMIT 1");
    q.bind(business_id).bind(item_id).bind(package_type).bind(at_ms);
    if (!q.next()) return std::nullopt;
    return q.int64(0);
  }

  void remove(const std::string& business_id, const std::string& id, int64_t now) override {
    // The row stays, so its prices and adjustments keep their reference. Setting `deleted_at`
    // makes the triggers take the item out of the search index and the live counts, and frees its
    // barcode. Removing it again matches nothing and keeps the first time.
    Query(db_,
          "UPDATE inventory_items SET deleted_at = ? WHERE business_id = ? AND id = ? AND "
          "deleted_at IS NULL")
        .bind(now)
        .bind(business_id)
        .bind(id)
        .run();
  }

  std::optional<InventoryItemRow> barcode_holder(const std::string& business_id,
                                                 const std::string& barcode,
                                                 const std::string& except_id) override {
    // Leaving out `except_id` lets an item keep its own barcode during an edit without clashing
    // with itself.
    Query q(db_, MV_ITEM_SELECT
            " WHERE i.business_id = ? AND i.barcode = ? AND i.deleted_at IS NULL AND i.id <> ?");
    q.bind(business_id).bind(barcode).bind(except_id);
    if (!q.next()) return std::nullopt;
    return read_item(q);
  }

  // Adds a price row for each package whose selling price differs from the
  // last one recorded (every package, for a new item).
  void record_prices(const InventoryItemRow& r, int64_t at_ms) {
    // These names are stored as text and must match the ones the price migration wrote, or an
    // item's history would split in two.
    const std::array<std::pair<const char*, int64_t>, 5> prices{{
        {"carton", r.packages[kCarton].selling_kobo},
        {"roll", r.packages[kRoll].selling_kobo},
        {"pack", r.packages[kPack].selling_kobo},
        {"box", r.packages[kBox].selling_kobo},
        {"piece", r.piece_selling_kobo},
    }};
    for (const auto& [package_type, kobo] : prices) {
      // IS NOT treats a missing last price as different, where <> would give null and insert
      // nothing. Only the last row is compared, so saving 500, 500, 600, 500 leaves three rows:
      // 500, 600, 500. The numbered placeholders let five bound values serve every use.
      Query(db_,
            "INSERT INTO inventory_prices(business_id, item_id, package_type, selling_kobo, "
            "effective_from) SELECT ?1, ?2, ?3, ?4, ?5 WHERE (SELECT selling_kobo FROM "
            "inventory_prices WHERE business_id = ?1 AND item_id = ?2 AND package_type = ?3 "
            "ORDER BY effective_from DESC, rowid DESC LIMIT 1) IS NOT ?4")
          .bind(r.business_id)
          .bind(r.id)
          .bind(std::string(package_type))
          .bind(kobo)
          .bind(at_ms)
          .run();
    }
  }

  void insert_adjustment(const StockAdjustmentRow& r) override {
    // Writes the log entry only; the item's quantities are not touched here and change through
    // update.
    Query(db_,
          "INSERT INTO inventory_adjustments(id, business_id, item_id, adjustment_type, "
          "quantity_q, previous_q, updated_q, reason, notes, user_id, user_name, created_at) "
          "VALUES (?,?,?,?,?,?,?,?,?,?,?,?)")
        .bind(r.id)
        .bind(r.business_id)
        .bind(r.item_id)
        .bind(r.adjustment_type)
        .bind(r.quantity_q)
        .bind(r.previous_q)
        .bind(r.updated_q)
        .bind(r.reason)
        .bind(r.notes)
        .bind(r.user_id)
        .bind(r.user_name)
        .bind(r.created_at)
        .run();
  }

  std::vector<StockAdjustmentRow> history(const std::string& business_id,
                                          const std::string& item_id) override {
    // Newest first; among entries with the same time, `rowid` puts the one inserted later first.
    Query q(db_,
            "SELECT id, business_id, item_id, adjustment_type, quantity_q, previous_q, updated_q, "
            "reason, notes, user_id, user_name, created_at FROM inventory_adjustments "
            "WHERE business_id = ? AND item_id = ? ORDER BY created_at DESC, rowid DESC");
    q.bind(business_id).bind(item_id);
    std::vector<StockAdjustmentRow> out;
    while (q.next()) {
      StockAdjustmentRow r;
      r.id = q.text(0);
      r.business_id = q.text(1);
      r.item_id = q.text(2);
      r.adjustment_type = q.text(3);
      r.quantity_q = q.int64(4);
      r.previous_q = q.int64(5);
      r.updated_q = q.int64(6);
      r.reason = q.text(7);
      r.notes = q.text(8);
      r.user_id = q.text(9);
      r.user_name = q.text(10);
      r.created_at = q.int64(11);
      out.push_back(std::move(r));
    }
    return out;
  }

  AdjustmentTotals adjustment_totals(const std::string& business_id,
                                     const std::string& item_id) override {
    // The direction comes from comparing the two stored totals, not from `adjustment_type` or
    // `quantity_q`. Going from 10 to 14 gives 4 to the first sum and null to the second; an entry
    // that leaves the total unchanged gives null to both but is still counted.
    Query q(
        db_,
        "SELECT COUNT(*), "
        "COALESCE(wide_sum(CASE WHEN updated_q > previous_q THEN updated_q - previous_q END), 0), "
        "COALESCE(wide_sum(CASE WHEN updated_q < previous_q THEN previous_q - updated_q END), 0) "
        "FROM inventory_adjustments WHERE business_id = ? AND item_id = ?");
    q.bind(business_id).bind(item_id);
    AdjustmentTotals t;
    if (q.next()) {
      t.count = q.int64(0);
      t.increased_q = q.int64(1);
      t.decreased_q = q.int64(2);
    }
    return t;
  }

  std::vector<InventoryItemRow> alert_candidates(const std::string& business_id, int64_t below_q,
                                                 const std::string& expiring_by,
                                                 int64_t limit) override {
    // The stock bound is exclusive and the date bound inclusive: with `below_q` 10, a total of 9
    // qualifies and 10 does not. Dates are compared as text, so both must use one format that
    // sorts by date. An empty date would sort before any other and is excluded. An item meeting
    // both conditions appears once, and the limit keeps the oldest items.
    Query q(db_, MV_ITEM_SELECT
            " WHERE i.business_id = ? AND i.deleted_at IS NULL AND (i.total_quantity_q < ? OR "
            "(i.expiry_date IS NOT NULL AND i.expiry_date <> '' AND i.expiry_date <= ?)) "
            "ORDER BY i.seq LIMIT ?");
    q.bind(business_id).bind(below_q).bind(expiring_by).bind(limit);
    std::vector<InventoryItemRow> out;
    while (q.next()) out.push_back(read_item(q));
    return out;
  }

 private:
  // The live items per block of the business, or of one of its branches, in
  // the order a page from the start (highest first) or the end reads them.
  std::vector<BlockCount> live_blocks(const std::string& business_id,
                                      const std::optional<std::string>& branch_id, bool from_end) {
    // Grouping adds up the branches that share a block when no branch is given. The triggers lower
    // counts without deleting rows, so a block may come back with 0 live items.
    std::string sql = "SELECT block, SUM(live) FROM inventory_live_blocks WHERE business_id = ?";
    if (branch_id) sql += " AND branch_id = ?";
    sql += from_end ? " GROUP BY block ORDER BY block ASC" : " GROUP BY block ORDER BY block DESC";
    Query q(db_, sql.c_str());
    q.bind(business_id);
    if (branch_id) q.bind(*branch_id);
    std::vector<BlockCount> out;
    while (q.next()) out.push_back({q.int64(0), q.int64(1)});
    return out;
  }

  // None until the business stores its first item.
  std::optional<ScopeRange> scope(const std::string& business_id) {
    Query q(db_, "SELECT num FROM inventory_search_scopes WHERE business_id = ?");
    q.bind(business_id);
    if (!q.next()) return std::nullopt;
    // Scope number 3 covers 3298534883328 to 4398046511103, one below where scope 4 begins.
    int64_t low = q.int64(0) << kScopeShift;
    return ScopeRange{low, low | kSeqMask};
  }

  // Borrowed, not owned: the database must outlive the repository.
  Db& db_;
};

}  // namespace

// The repository class is local to this source file, so other code reaches it through this
// registration under its interface type.
void add_inventory_repos(SqliteEngine& engine) {
  engine.add_repo<InventoryRepo, SqliteInventoryRepo>();
  engine.add_repo<StockFiguresRepo, SqlStockFiguresRepo<Db, Query>>();
}

}  // namespace mv::storage::sqlite
