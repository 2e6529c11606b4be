// Inventory items of a business: one product held in one branch, counted in
// pieces (whole quarters), with up to four package types and a barcode that
// names at most one live item of the business. Stock adjustments change the
// total and are kept as the item's history.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "domain/deps.h"
#include "domain/money.h"
#include "domain/paging.h"
#include "domain/rights.h"
#include "features/inventory/inventory_repo.h"
#include "storage/store.h"

namespace mv::domain {

// A member that may be left out (outer none), sent as null (inner none) or set.
template <typename T>
using Nullable = std::optional<std::optional<T>>;

struct PackageFields {
  std::optional<Quarters> quantity;
  std::optional<Quarters> items_per;
  std::optional<Quarters> pieces_per;
  std::optional<Kobo> buying;
  std::optional<Kobo> selling;
};

// What a create or update sends. Members left out keep their value (update)
// or their default (create).
struct ItemFields {
  std::optional<std::string> name;
  std::optional<std::string> branch_id;
  std::optional<std::string> category;
  std::optional<std::string> size;
  std::optional<Quarters> total_quantity;
  std::array<PackageFields, storage::kPackageCount> packages;  // storage::PackageIndex order
  std::optional<Quarters> piece_quantity;
  std::optional<Kobo> piece_buying;
  std::optional<Kobo> piece_selling;
  Nullable<std::string> barcode;
  Nullable<std::string> barcode_source;
  Nullable<std::string> batch_number;
  Nullable<std::string> expiry_date;
};

struct StockAdjustment {
  std::string type;  // "increase" | "decrease" | "reset"
  Quarters quantity;
  std::string reason;
  std::string notes;
};

struct ItemPage {
  std::vector<storage::InventoryItemRow> rows;
  PageMeta meta;
};

struct ItemDetails {
  storage::InventoryItemRow item;
  storage::AdjustmentTotals totals;
};

// Staff tied to a branch work on that branch's stock and sales alone; owners
// and staff of every branch reach every branch of the business.
// The branch the actor is tied to, or none.
std::optional<std::string> tied_branch(storage::Tx& tx, const Actor& actor);
// The branch a list is narrowed to: `asked` for an untied actor, the actor's
// own branch for a tied one (kForbidden when `asked` names another).
std::optional<std::string> branch_in_reach(storage::Tx& tx, const Actor& actor,
                                           const std::optional<std::string>& asked);
// kForbidden with `refusal` as its message when `branch_id` is beyond the
// actor's reach.
void require_branch_in_reach(storage::Tx& tx, const Actor& actor, const std::string& branch_id,
                             const std::string& refusal);

ItemPage list_items(storage::Tx& tx, const Actor& actor, const storage::InventoryFilter& filter,
                    const PageRequest& page);
storage::InventoryItemRow get_item(storage::Tx& tx, const Actor& actor, const std::string& id);
// kNotFound when no live item of the business carries the code.
storage::InventoryItemRow find_item_by_barcode(storage::Tx& tx, const Actor& actor,
                                               const std::string& code);

// `in.name` and `in.branch_id` are required (validation ensures it). Without a
// total, the stock is worked out from the packages and loose pieces.
storage::InventoryItemRow create_item(storage::Tx& tx, Deps& deps, const Actor& actor,
                                      const ItemFields& in);
storage::InventoryItemRow update_item(storage::Tx& tx, Deps& deps, const Actor& actor,
                                      const std::string& id, const ItemFields& in);
void remove_item(storage::Tx& tx, Deps& deps, const Actor& actor, const std::string& id);

// Applies the adjustment (a decrease stops at 0) and records it.
storage::StockAdjustmentRow adjust_stock(storage::Tx& tx, Deps& deps, const Actor& actor,
                                         const std::string& id, const StockAdjustment& in);

// Sets, replaces or (both none) removes the barcode. A generated source
// without a code asks for a new code.
storage::InventoryItemRow set_barcode(storage::Tx& tx, Deps& deps, const Actor& actor,
                                      const std::string& id,
                                      const std::optional<std::string>& barcode,
                                      const std::optional<std::string>& source);
// Gives the item a new in-store code, replacing any code it had.
storage::InventoryItemRow generate_barcode(storage::Tx& tx, Deps& deps, const Actor& actor,
                                           const std::string& id);

ItemDetails item_details(storage::Tx& tx, const Actor& actor, const std::string& id);
std::vector<storage::StockAdjustmentRow> item_history(storage::Tx& tx, const Actor& actor,
                                                      const std::string& id);

// Whole days from today (UTC) to a YYYY-MM-DD date; negative once passed.
std::optional<int64_t> days_remaining(const std::optional<std::string>& expiry_date,
                                      int64_t now_ms);
// The same from today in Lagos (UTC+1): what the inventory records show, so
// an item expiring today reads 0 until Lagos midnight.
std::optional<int64_t> local_days_remaining(const std::optional<std::string>& expiry_date,
                                            int64_t now_ms);

}  // namespace mv::domain
