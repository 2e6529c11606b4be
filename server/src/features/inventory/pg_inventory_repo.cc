/*
 * Stores and reads inventory items, their selling-price history and their stock adjustments in
 * PostgreSQL. Reads of whole items share one column list and one row reader, and both writes share
 * one binding order, so a new column has to be added to each of these at the same position.
 * Writing an item also records changed selling prices. Deletion only stamps deleted_at, and the
 * item queries skip stamped rows. Filtered lists and counts build their SQL and bind its values in
 * two separate steps that must agree, while unfiltered or branch-only ones can lean on kept
 * counts.
 */
#include <algorithm>
#include <string>
#include <utility>

#include "features/inventory/inventory_blocks.h"
#include "features/inventory/inventory_family.h"
#include "features/inventory/inventory_repo.h"
#include "features/inventory/stock_figures_repo.h"
#include "storage/like_pattern.h"
#include "storage/postgres/pg_db.h"
#include "storage/postgres/pg_engine.h"

namespace mv::storage::postgres {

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

// Left joins, so an item whose branch or category has no matching row is still returned, with a
// null name. Matching business_id as well keeps another business's names out.
#define MV_ITEM_JOINS                                                             \
  " LEFT JOIN branches b ON b.id = i.branch_id AND b.business_id = i.business_id" \
  " LEFT JOIN categories c ON c.id = i.category AND c.business_id = i.business_id"

// All three macros are string literals that join at compile time; a query adds only its own WHERE
// text, which must begin with a space.
#define MV_ITEM_SELECT "SELECT " MV_ITEM_COLUMNS " FROM inventory_items i" MV_ITEM_JOINS

// Reads by position with a running index, so the calls must follow MV_ITEM_COLUMNS exactly:
// columns 0 to 8 are the item's own, 9 to 28 the packages, 29 to 31 the piece figures, and the
// last two the joined names.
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
  // Five columns per package, in the order carton, roll, pack, box, which must be the order of the
  // packages array.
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
  r.branch_name = q.opt_text(c++);
  r.category_name = q.opt_text(c++);
  return r;
}

// Binds the columns that create and update both write, in one fixed order
// ($1 to $33).
void bind_content(Query& q, const InventoryItemRow& r) {
  // The count adds up as 7 values here, 4 packages of 5, and 6 at the end, which makes 33. A value
  // added in between shifts the parameters after it in both the INSERT and the UPDATE.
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
  q.bind(r.piece_quantity_q)
      .bind(r.piece_buying_kobo)
      .bind(r.piece_selling_kobo)
      .bind(r.batch_number)
      .bind(r.expiry_date)
      .bind(r.updated_at);
}

// Searches shorter than a trigram cannot use the index; they scan the
// business's items with ILIKE instead, which folds ASCII letters only (the
// columns are COLLATE "C"), as SQLite's LIKE does.
constexpr size_t kTrigram = 3;

// Counts characters by skipping UTF-8 continuation bytes, those of the form 10xxxxxx. "né" is 3
// bytes but 2 characters, so a byte count would wrongly send it to the trigram search.
size_t utf8_length(const std::string& s) {
  size_t n = 0;
  for (unsigned char ch : s) n += (ch & 0xC0) != 0x80;
  return n;
}

bool indexed_search(const InventoryFilter& f) {
  return f.search && utf8_length(*f.search) >= kTrigram;
}

// The FROM and WHERE of a list or count, built from fixed fragments only;
// every value is bound afterwards by bind_filter, in the same order. `n` ends
// as the number of the next parameter.
std::string from_where(const InventoryFilter& f, bool with_joins, int& n) {
  std::string sql = " FROM inventory_items i";
  if (with_joins) sql += MV_ITEM_JOINS;
  n = 1;
  // Hands out the next parameter number on each call. With a branch and a search given, the
  // business is $1, the branch $2, the search $3, and n ends at 4.
  auto param = [&n] { return "$" + std::to_string(n++); };
  sql += " WHERE i.business_id = " + param() + " AND i.deleted_at IS NULL";
  if (f.branch_id) sql += " AND i.branch_id = " + param();
  if (f.category) sql += " AND i.category = " + param();
  // Adds a condition without a parameter, so bind_filter has nothing to bind for it.
  if (f.has_barcode)
    sql += *f.has_barcode ? " AND i.barcode IS NOT NULL" : " AND i.barcode IS NULL";
  if (f.barcode_source) sql += " AND i.barcode_source = " + param();
  if (indexed_search(f)) {
    // The very expressions of the trigram indexes, with the pattern lowered
    // the same way, so every letter's case is folded as fts5 folds it.
    std::string p = "lower(" + param() + "::text COLLATE \"und-x-icu\")";
    // The same numbered parameter serves both name and barcode, so the pattern is bound once.
    sql += " AND (lower(i.name COLLATE \"und-x-icu\") LIKE " + p +
           " ESCAPE '\\' OR lower(i.barcode COLLATE \"und-x-icu\") LIKE " + p + " ESCAPE '\\')";
  } else if (f.search) {
    std::string p = param();
    sql += " AND (i.name ILIKE " + p + " ESCAPE '\\' OR i.barcode ILIKE " + p + " ESCAPE '\\')";
  }
  return sql;
}

// Must follow the order in which from_where numbers its parameters. A filter added to one and not
// to the other would shift every later value, including the limit and offset that list() binds
// afterwards.
void bind_filter(Query& q, const std::string& business_id, const InventoryFilter& f) {
  q.bind(business_id);
  if (f.branch_id) q.bind(*f.branch_id);
  if (f.category) q.bind(*f.category);
  if (f.barcode_source) q.bind(*f.barcode_source);
  if (f.search) q.bind(contains_pattern(*f.search));
}

// Every item query is limited to one business, and the item reads, the update and the removal also
// pass over deleted rows. Failed lookups return nullopt. Nothing here opens a transaction:
// insert() and update() can each issue two statements, so their atomicity depends on the caller.
class PgInventoryRepo : public InventoryRepo {
 public:
  explicit PgInventoryRepo(Db& db) : db_(db) {}

  void insert(const InventoryItemRow& r) override {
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
            "VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10,$11,$12,$13,$14,$15,$16,$17,$18,$19,$20,$21,"
            "$22,$23,$24,$25,$26,$27,$28,$29,$30,$31,$32,$33,$34,$35,$36)");
    bind_content(q, r);
    // After the shared 33 values come id, business_id and created_at as $34 to $36. update() binds
    // business_id before id, so these tails are not interchangeable.
    q.bind(r.id).bind(r.business_id).bind(r.created_at).run();
    // A new item has no earlier prices, so this writes all five rows, effective from its creation.
    record_prices(r, r.created_at);
  }

  std::optional<InventoryItemRow> find(const std::string& business_id,
                                       const std::string& id) override {
    Query q(db_, MV_ITEM_SELECT " WHERE i.business_id = $1 AND i.id = $2 AND i.deleted_at IS NULL");
    q.bind(business_id).bind(id);
    if (!q.next()) return std::nullopt;
    return read_item(q);
  }

  // Matches the stored code exactly, with no trimming or case folding, and takes the first row
  // found.
  std::optional<InventoryItemRow> find_by_barcode(const std::string& business_id,
                                                  const std::string& barcode) override {
    Query q(db_,
            MV_ITEM_SELECT " WHERE i.business_id = $1 AND i.barcode = $2 AND i.deleted_at IS NULL");
    q.bind(business_id).bind(barcode);
    if (!q.next()) return std::nullopt;
    return read_item(q);
  }

  // Returns one page with the highest `seq` first, whichever end it was read from. The start
  // block, when used, narrows the scan but must not change which rows the page holds.
  std::vector<InventoryItemRow> list(const std::string& business_id, const InventoryFilter& f,
                                     const domain::PageWindow& window) override {
    std::vector<InventoryItemRow> out;
    // A deep page of a list filtered by at most a branch starts in the block
    // of `seq` numbers the kept counts point to.
    std::optional<SeqStart> start;
    if (branch_only(f) && starts_deep(window)) {
      start = seq_start(live_blocks(business_id, f.branch_id, window.from_end), window);
      // Without a start position there are no rows to show, so the page is empty and the item
      // table is not queried.
      if (!start) return out;
    }
    int n = 0;
    // The page's rows are picked by their `seq` first, then read with their
    // branch and category: the rows a deep page steps over are never joined.
    const std::string direction = window.from_end ? " ASC" : " DESC";
    // The inner `i` hides the outer one, so the subquery stands alone and does not depend on the
    // outer row.
    std::string sql = "SELECT " MV_ITEM_COLUMNS " FROM inventory_items i" MV_ITEM_JOINS
                      " WHERE i.seq IN (SELECT i.seq" +
                      from_where(f, /*with_joins=*/false, n);
    if (start) {
      // Parameter numbers continue from the filter. With only the business bound, n is 2: the
      // range takes $2 and $3, the limit $4 and the offset $5. Without a start, limit and offset
      // are $2 and $3.
      sql += " AND i.seq BETWEEN $" + std::to_string(n) + " AND $" + std::to_string(n + 1);
      n += 2;
    }
    // The order is stated twice on purpose: the inner one decides which rows the page takes, and
    // the outer one is needed because IN keeps no order.
    sql += " ORDER BY i.seq" + direction + " LIMIT $" + std::to_string(n) + " OFFSET $" +
           std::to_string(n + 1) + ") ORDER BY i.seq" + direction;
    Query q(db_, sql.c_str());
    // Binding follows the numbering above: filter values, then the optional range, then limit and
    // offset.
    bind_filter(q, business_id, f);
    if (start) q.bind(start->low).bind(start->high);
    // With a start block the offset counts from the edge of that block; otherwise it counts from
    // the end of the list being read.
    q.bind(window.take).bind(start ? start->skip : window.skip);
    while (q.next()) out.push_back(read_item(q));
    // A page read from the end arrives in ascending order. If the lowest rows are 1 and 2, they
    // come as 1, 2 and are returned as 2, 1.
    if (window.from_end) std::reverse(out.begin(), out.end());
    return out;
  }

  int64_t count(const std::string& business_id, const InventoryFilter& f) override {
    // With no filter but the branch, the kept live counts are summed rather than counting item
    // rows. COALESCE is needed because SUM over no rows is NULL, which has to read as 0.
    if (branch_only(f)) {
      Query q(db_, f.branch_id
                       ? "SELECT COALESCE(SUM(live), 0)::bigint FROM inventory_live_counts WHERE "
                         "business_id = $1 AND branch_id = $2"
                       : "SELECT COALESCE(SUM(live), 0)::bigint FROM inventory_live_counts WHERE "
                         "business_id = $1");
      q.bind(business_id);
      if (f.branch_id) q.bind(*f.branch_id);
      return q.next() ? q.int64(0) : 0;
    }
    int n = 0;
    // No joins are needed, as all the filters test columns of the item itself.
    std::string sql = "SELECT COUNT(*)" + from_where(f, /*with_joins=*/false, n);
    Query q(db_, sql.c_str());
    bind_filter(q, business_id, f);
    return q.next() ? q.int64(0) : 0;
  }

  // Writes every content column from the row, so the caller must pass a complete item and not just
  // the changed fields. The id, business and creation time are never altered.
  void update(const InventoryItemRow& r) override {
    Query q(db_,
            "UPDATE inventory_items SET branch_id = $1, category = $2, name = $3, size = $4, "
            "barcode = $5, barcode_source = $6, total_quantity_q = $7, "
            "carton_quantity_q = $8, carton_items_per_q = $9, carton_pieces_per_q = $10, "
            "carton_buying_kobo = $11, carton_selling_kobo = $12, "
            "roll_quantity_q = $13, roll_items_per_q = $14, roll_pieces_per_q = $15, "
            "roll_buying_kobo = $16, roll_selling_kobo = $17, "
            "pack_quantity_q = $18, pack_items_per_q = $19, pack_pieces_per_q = $20, "
            "pack_buying_kobo = $21, pack_selling_kobo = $22, "
            "box_quantity_q = $23, box_items_per_q = $24, box_pieces_per_q = $25, "
            "box_buying_kobo = $26, box_selling_kobo = $27, "
            "piece_quantity_q = $28, piece_buying_kobo = $29, piece_selling_kobo = $30, "
            "batch_number = $31, expiry_date = $32, updated_at = $33 "
            "WHERE business_id = $34 AND id = $35 AND deleted_at IS NULL");
    bind_content(q, r);
    q.bind(r.business_id).bind(r.id).run();
    // changes() is 0 when the item is deleted, unknown or of another business; recording a price
    // then would leave history for an update that did not happen. It must be read before another
    // statement runs.
    if (db_.changes() > 0) record_prices(r, r.updated_at);
  }

  // Finds the latest price in force at a given moment, with the higher `seq` winning a tie. With
  // 500 from time 1000 and 600 from 2000, time 1500 gives 500, time 2000 gives 600, and time 900
  // gives nullopt.
  std::optional<int64_t> selling_price_at(const std::string& business_id,
                                          const std::string& item_id,
                                          const std::string& package_type, int64_t at_ms) override {
    Query q(db_,
            "SELECT selling_kobo FROM inventory_prices WHERE business_id = $1 AND item_id = $2 "
            "AND package_type = $3 AND effective_from <= $4 ORDER BY effective_from DESC, seq DESC "
            "LIMIT 1");
    q.bind(business_id).bind(item_id).bind(package_type).bind(at_ms);
    if (!q.next()) return std::nullopt;
    return q.int64(0);
  }

  // The row stays in the table, and its prices and adjustments are not touched. The deleted_at
  // test makes a second removal do nothing, so the first deletion time is kept.
  void remove(const std::string& business_id, const std::string& id, int64_t now) override {
    Query(db_,
          "UPDATE inventory_items SET deleted_at = $1 WHERE business_id = $2 AND id = $3 AND "
          "deleted_at IS NULL")
        .bind(now)
        .bind(business_id)
        .bind(id)
        .run();
  }

  // Looks for another live item with this code. Leaving out except_id keeps an item from
  // conflicting with itself when its own code is saved again.
  std::optional<InventoryItemRow> barcode_holder(const std::string& business_id,
                                                 const std::string& barcode,
                                                 const std::string& except_id) override {
    Query q(db_, MV_ITEM_SELECT
            " WHERE i.business_id = $1 AND i.barcode = $2 AND i.deleted_at IS NULL AND i.id <> $3");
    q.bind(business_id).bind(barcode).bind(except_id);
    if (!q.next()) return std::nullopt;
    return read_item(q);
  }

  // Adds a price row for each package whose selling price differs from the
  // last one recorded (every package, for a new item). One statement for all
  // five packages: each statement is a round trip to the server.
  void record_prices(const InventoryItemRow& r, int64_t at_ms) {
    // IS DISTINCT FROM treats a missing earlier price as different, where a plain <> would yield
    // NULL and skip the row. Only the latest price is compared, so going from 500 to 600 and back
    // to 500 leaves three rows. An update that changes only the piece price adds one row.
    Query(db_,
          "INSERT INTO inventory_prices(business_id, item_id, package_type, selling_kobo, "
          "effective_from) SELECT $1::text, $2::text, p.package_type, p.kobo, $3::bigint FROM "
          "(VALUES (1, 'carton', $4::bigint), (2, 'roll', $5::bigint), (3, 'pack', $6::bigint), "
          "(4, 'box', $7::bigint), (5, 'piece', $8::bigint)) AS p(n, package_type, kobo) "
          "WHERE (SELECT selling_kobo FROM inventory_prices WHERE business_id = $1 AND "
          "item_id = $2 AND package_type = p.package_type COLLATE \"C\" ORDER BY "
          "effective_from DESC, seq DESC LIMIT 1) IS DISTINCT FROM p.kobo ORDER BY p.n")
        .bind(r.business_id)
        .bind(r.id)
        .bind(at_ms)
        .bind(r.packages[kCarton].selling_kobo)
        .bind(r.packages[kRoll].selling_kobo)
        .bind(r.packages[kPack].selling_kobo)
        .bind(r.packages[kBox].selling_kobo)
        .bind(r.piece_selling_kobo)
        .run();
  }

  // Only logs the adjustment with its before and after figures; the item's own quantity is not
  // changed here and has to be saved through update().
  void insert_adjustment(const StockAdjustmentRow& r) override {
    Query(db_,
          "INSERT INTO inventory_adjustments(id, business_id, item_id, adjustment_type, "
          "quantity_q, previous_q, updated_q, reason, notes, user_id, user_name, created_at) "
          "VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10,$11,$12)")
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

  // Newest first, with `seq` settling entries made in the same millisecond. The fixed column
  // numbers below must follow the SELECT list.
  std::vector<StockAdjustmentRow> history(const std::string& business_id,
                                          const std::string& item_id) override {
    Query q(db_,
            "SELECT id, business_id, item_id, adjustment_type, quantity_q, previous_q, updated_q, "
            "reason, notes, user_id, user_name, created_at FROM inventory_adjustments "
            "WHERE business_id = $1 AND item_id = $2 ORDER BY created_at DESC, seq DESC");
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

  // Sorts entries by how the stock moved, not by adjustment_type, so a reset counts on whichever
  // side it fell. Moves from 10 to 16 and from 16 to 12 give a count of 2, 6 increased and 4
  // decreased; an entry that changes nothing adds only to the count.
  AdjustmentTotals adjustment_totals(const std::string& business_id,
                                     const std::string& item_id) override {
    // The differences are taken in numeric and clamped, as SQLite turns a
    // difference beyond 64 bits into a real that wide_sum then clamps.
    Query q(db_,
            "SELECT COUNT(*), "
            "COALESCE(wide_sum(CASE WHEN updated_q > previous_q THEN LEAST(updated_q::numeric - "
            "previous_q, 9223372036854775807)::bigint END), 0), "
            "COALESCE(wide_sum(CASE WHEN updated_q < previous_q THEN LEAST(previous_q::numeric - "
            "updated_q, 9223372036854775807)::bigint END), 0) "
            "FROM inventory_adjustments WHERE business_id = $1 AND item_id = $2");
    q.bind(business_id).bind(item_id);
    AdjustmentTotals t;
    if (q.next()) {
      t.count = q.int64(0);
      t.increased_q = q.int64(1);
      t.decreased_q = q.int64(2);
    }
    return t;
  }

  // Returns items that are low on stock or close to expiry, each once even if both hold. The stock
  // limit is exclusive and the date inclusive: with below_q at 40, 39 quarters match and 40 do
  // not. Dates are compared as text, which is chronological only for the YYYY-MM-DD form. When
  // more than `limit` match, those with the lowest `seq` are kept.
  std::vector<InventoryItemRow> alert_candidates(const std::string& business_id, int64_t below_q,
                                                 const std::string& expiring_by,
                                                 int64_t limit) override {
    Query q(db_, MV_ITEM_SELECT
            " WHERE i.business_id = $1 AND i.deleted_at IS NULL AND (i.total_quantity_q < $2 OR "
            "(i.expiry_date IS NOT NULL AND i.expiry_date <> '' AND i.expiry_date <= $3)) "
            "ORDER BY i.seq LIMIT $4");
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
    // Grouping by block adds up the branches when none is given, so each block appears once. The
    // sort direction must match the one list() uses for the page, because the skip is counted
    // through the blocks in this order.
    std::string sql =
        "SELECT block, SUM(live)::bigint FROM inventory_live_blocks WHERE business_id = $1";
    if (branch_id) sql += " AND branch_id = $2";
    sql += from_end ? " GROUP BY block ORDER BY block ASC" : " GROUP BY block ORDER BY block DESC";
    Query q(db_, sql.c_str());
    q.bind(business_id);
    if (branch_id) q.bind(*branch_id);
    std::vector<BlockCount> out;
    while (q.next()) out.push_back({q.int64(0), q.int64(1)});
    return out;
  }

  // Borrowed, not owned; the connection must outlive the repository.
  Db& db_;
};

}  // namespace

// Ties each repository interface to its PostgreSQL implementation. The stock figures use a class
// template instantiated with this backend's Db and Query types, so its SQL has to be valid for
// PostgreSQL too.
void add_inventory_repos(PgEngine& engine) {
  engine.add_repo<InventoryRepo, PgInventoryRepo>();
  engine.add_repo<StockFiguresRepo, SqlStockFiguresRepo<Db, Query>>();
}

}  // namespace mv::storage::postgres
