// Inventory rows and their repository. Amounts are whole kobo and quantities
// whole quarters of a piece (see domain/money.h); the domain converts.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/page_window.h"

namespace mv::storage {

// One package type of an item: count held, pieces in one package (sent twice
// on the wire, as itemsPer and piecesPer, and kept as sent), prices per package.
struct PackageColumns {
  int64_t quantity_q = 0;
  int64_t items_per_q = 0;
  int64_t pieces_per_q = 0;
  int64_t buying_kobo = 0;
  int64_t selling_kobo = 0;
};

// Index of each package in InventoryItemRow::packages.
enum PackageIndex { kCarton = 0, kRoll = 1, kPack = 2, kBox = 3, kPackageCount = 4 };

struct InventoryItemRow {
  std::string id;
  std::string business_id;
  std::string branch_id;
  // A category id of the business, or older free text kept as it came.
  std::string category;
  std::string name;
  std::string size;
  std::optional<std::string> barcode;
  std::optional<std::string> barcode_source;  // "MANUFACTURER" | "MERCAVOLT_GENERATED"
  int64_t total_quantity_q = 0;
  std::array<PackageColumns, kPackageCount> packages{};
  int64_t piece_quantity_q = 0;
  int64_t piece_buying_kobo = 0;
  int64_t piece_selling_kobo = 0;
  std::optional<std::string> batch_number;
  std::optional<std::string> expiry_date;  // YYYY-MM-DD
  int64_t created_at = 0;
  int64_t updated_at = 0;

  // Filled on reads from the business's branch and category of the same ids.
  std::optional<std::string> branch_name;
  std::optional<std::string> category_name;
};

struct InventoryFilter {
  std::optional<std::string> branch_id;
  std::optional<std::string> category;
  // Substring of the name or the barcode, any case.
  std::optional<std::string> search;
  std::optional<bool> has_barcode;
  std::optional<std::string> barcode_source;
};

// A filter naming at most a branch: its count is kept as items are written.
inline bool branch_only(const InventoryFilter& f) {
  return !f.category && !f.search && !f.has_barcode && !f.barcode_source;
}

// One stock adjustment, kept as the item's history.
struct StockAdjustmentRow {
  std::string id;
  std::string business_id;
  std::string item_id;
  std::string adjustment_type;  // "increase" | "decrease" | "reset"
  int64_t quantity_q = 0;
  int64_t previous_q = 0;
  int64_t updated_q = 0;
  std::string reason;
  std::string notes;
  std::string user_id;
  std::string user_name;  // as it was when the adjustment was made
  int64_t created_at = 0;
};

struct AdjustmentTotals {
  int64_t count = 0;
  int64_t increased_q = 0;  // pieces added, over every adjustment that raised the stock
  int64_t decreased_q = 0;  // pieces taken away, likewise
};

class InventoryRepo {
 public:
  virtual ~InventoryRepo() = default;
  virtual void insert(const InventoryItemRow& row) = 0;
  virtual std::optional<InventoryItemRow> find(const std::string& business_id,
                                               const std::string& id) = 0;
  virtual std::optional<InventoryItemRow> find_by_barcode(const std::string& business_id,
                                                          const std::string& barcode) = 0;
  // Newest first; the window says which rows and from which end they are read.
  virtual std::vector<InventoryItemRow> list(const std::string& business_id,
                                             const InventoryFilter& filter,
                                             const domain::PageWindow& window) = 0;
  // Answered from the kept counts when the filter names no more than a
  // branch, without reading the items.
  virtual int64_t count(const std::string& business_id, const InventoryFilter& filter) = 0;
  // Writes every column of the row.
  virtual void update(const InventoryItemRow& row) = 0;
  // Removed items disappear from every read; their history stays.
  virtual void remove(const std::string& business_id, const std::string& id, int64_t now) = 0;
  // The live item of the business that carries `barcode`, other than `except_id`.
  virtual std::optional<InventoryItemRow> barcode_holder(const std::string& business_id,
                                                         const std::string& barcode,
                                                         const std::string& except_id) = 0;

  // The selling price of one package ("carton", "roll", "pack", "box" or
  // "piece") that was in effect at `at_ms`: the last one set at or before it.
  // insert and update keep this history themselves, timed by the row's
  // created_at and updated_at.
  virtual std::optional<int64_t> selling_price_at(const std::string& business_id,
                                                  const std::string& item_id,
                                                  const std::string& package_type,
                                                  int64_t at_ms) = 0;

  virtual void insert_adjustment(const StockAdjustmentRow& row) = 0;
  // Newest first.
  virtual std::vector<StockAdjustmentRow> history(const std::string& business_id,
                                                  const std::string& item_id) = 0;
  virtual AdjustmentTotals adjustment_totals(const std::string& business_id,
                                             const std::string& item_id) = 0;

  // Live items with fewer than `below_q` quarters in stock, or with an expiry
  // date on or before `expiring_by` (YYYY-MM-DD); at most `limit` of them.
  virtual std::vector<InventoryItemRow> alert_candidates(const std::string& business_id,
                                                         int64_t below_q,
                                                         const std::string& expiring_by,
                                                         int64_t limit) = 0;
};

}  // namespace mv::storage
