/*
 * Keeps a business's stock items: listing, editing, stock adjustments, barcodes and days to
 * expiry. Work on one item starts by loading it within the actor's business and checking that its
 * branch is in reach; changes are made on that copy and then written back. Quantities are whole
 * counts of quarters, so 4 is one piece or one package. An item holds package counts, loose pieces
 * and a separate stored total, and an adjustment has to bring all three into line. Callers supply
 * the transaction that reads and writes run in.
 */
#include "features/inventory/inventory.h"

#include <algorithm>
#include <cstdio>

#include "domain/crypto.h"
#include "domain/errors.h"
#include "features/branches/branch_repo.h"
#include "features/inventory/inventory_barcode.h"
#include "features/inventory/inventory_repo.h"
#include "features/staff/user_repo.h"
#include "storage/store.h"

namespace mv::domain {
namespace {

using storage::InventoryItemRow;

constexpr const char* kOtherBranchItem = "This item belongs to another branch.";
constexpr const char* kOwnBranchOnly = "You work in your own branch only.";

// An id unknown in this business gives kNotFound, and an item in another branch is refused by
// require_branch_in_reach. The row returned is a copy, so changes last only once update() is
// called.
InventoryItemRow live_item(storage::Tx& tx, const Actor& actor, const std::string& id) {
  auto item = tx.get<storage::InventoryRepo>().find(actor.business_id, id);
  if (!item) fail(ErrorKind::kNotFound, "Item not found.");
  require_branch_in_reach(tx, actor, item->branch_id, kOtherBranchItem);
  return *item;
}

// Checks only that the branch exists in the business; whether the actor may use it is a separate
// check.
void require_branch(storage::Tx& tx, const Actor& actor, const std::string& branch_id) {
  if (!tx.get<storage::BranchRepo>().find(actor.business_id, branch_id)) {
    fail(ErrorKind::kInvalid, "branchId does not name a branch of this business");
  }
}

void refuse_if_taken(storage::Tx& tx, const Actor& actor, const std::string& code,
                     const std::string& item_id) {
  auto holder = tx.get<storage::InventoryRepo>().barcode_holder(actor.business_id, code, item_id);
  if (holder) {
    fail(ErrorKind::kConflict,
         "Barcode " + code + " is already used by \"" + holder->name + "\" in this business.");
  }
}

// The callback tells the generator whether a candidate is already held in this business.
std::string fresh_code(storage::Tx& tx, const Actor& actor) {
  return new_in_store_barcode([&](const std::string& code) {
    return tx.get<storage::InventoryRepo>().barcode_holder(actor.business_id, code, "").has_value();
  });
}

// The barcode pair of a create, an update or the barcode route, applied to `row`.
void apply_barcode(storage::Tx& tx, const Actor& actor, InventoryItemRow& row,
                   const std::optional<std::string>& barcode,
                   const std::optional<std::string>& source) {
  // With the generated source, a null barcode asks for a new code, even when the item already has
  // one.
  if (source && *source == kGeneratedSource) {
    if (!barcode) {
      row.barcode = fresh_code(tx, actor);
      row.barcode_source = std::string(kGeneratedSource);
      return;
    }
    // The code of a generated barcode comes from the service; a client only
    // ever sends back the one it was given.
    bool current = row.barcode == barcode && row.barcode_source == std::string(kGeneratedSource);
    // Both halves must match the stored pair, so a manufacturer's code cannot be relabelled as
    // generated.
    if (!current) {
      fail(ErrorKind::kInvalid,
           "A Mercavolt barcode is assigned by the service: send barcode null to get a new one.");
    }
    return;
  }
  // Code and source are cleared together, so no source is left behind without a code.
  if (!barcode) {
    row.barcode.reset();
    row.barcode_source.reset();
    return;
  }
  if (!is_storable_barcode(*barcode)) {
    fail(ErrorKind::kInvalid,
         "barcode may only hold letters, digits, '-' and '_' (at most 64 characters)");
  }
  // create_item sets row.id before the fields are applied, so the id is there for a new item too.
  refuse_if_taken(tx, actor, *barcode, row.id);
  row.barcode = *barcode;
  // Any source other than the generated one is stored as the manufacturer's.
  row.barcode_source = std::string(kManufacturerSource);
}

// The product of two 64-bit counts can pass 64 bits but fits in 128. `__extension__` keeps
// pedantic builds from warning about the type.
__extension__ typedef __int128 Wide;

// Quarters of a piece in `count_q` packages of `per_q` pieces (0 counted as 1).
Wide package_pieces_q(int64_t count_q, int64_t per_q) {
  // Both factors are in quarters, so their product is divided by 4 once. Three packages (12) of
  // ten pieces (40) give 12 × 40 / 4 = 120 quarters, or 30 pieces.
  return static_cast<Wide>(count_q) * (per_q == 0 ? 4 : per_q) / 4;
}

// Pieces in stock from the packages: loose pieces plus count × pieces per
// package, to the quarter.
int64_t pieces_from_packages(const InventoryItemRow& row) {
  Wide total = row.piece_quantity_q;
  for (const auto& p : row.packages) total += package_pieces_q(p.quantity_q, p.items_per_q);
  return static_cast<int64_t>(total);
}

// Brings the package and loose-piece counts to a new total after a stock
// adjustment. The item form works the total out from these counts and sends
// it with every edit, so counts left behind would undo the adjustment at the
// next edit. A change goes to the loose pieces; when they run short, whole
// packages are opened (as many as no longer fit are dropped, in the order
// carton, roll, pack, box) and the rest becomes loose pieces.
void settle_counts(InventoryItemRow& row, int64_t total_q) {
  // On return the packages and loose pieces add up to total_q. Take 2 packages of 12 pieces (8 and
  // 48) cut to 20 pieces (80): the packages hold 96, so one is kept (48) and 32 quarters, or 8
  // pieces, become loose.
  Wide packaged = 0;
  for (const auto& p : row.packages) packaged += package_pieces_q(p.quantity_q, p.items_per_q);
  if (total_q >= packaged) {
    row.piece_quantity_q = total_q - static_cast<int64_t>(packaged);
    return;
  }
  Wide left = total_q;
  // Earlier entries claim the stock first, so later ones are opened sooner.
  for (auto& p : row.packages) {
    Wide per = p.items_per_q == 0 ? 4 : p.items_per_q;
    // Whole packages (4 quarters each) that still fit.
    Wide whole = std::min<Wide>(p.quantity_q / 4, left / per);
    // A part package is not kept here: its pieces stay in `left` and end up loose.
    p.quantity_q = static_cast<int64_t>(whole * 4);
    left -= whole * per;
  }
  row.piece_quantity_q = static_cast<int64_t>(left);
}

// A decrease stops at 0; a reset sets the count itself.
int64_t stock_after(const std::string& type, int64_t before_q, int64_t quantity_q) {
  // Taking 3 pieces from 2 leaves 0 (8 - 12 stops at 0). An unknown type fails before adjust_stock
  // has written anything.
  if (type == "increase") return before_q + quantity_q;
  if (type == "decrease") return std::max<int64_t>(0, before_q - quantity_q);
  if (type == "reset") return quantity_q;
  fail(ErrorKind::kInvalid, "adjustmentType must be one of: increase, decrease, reset");
}

// Only fields that were sent are copied; the rest keep their stored values. Create and update
// share this, and the row is changed in memory only.
void apply_fields(storage::Tx& tx, const Actor& actor, InventoryItemRow& row,
                  const ItemFields& in) {
  if (in.name) row.name = *in.name;
  // A move checks the destination branch; live_item has already checked the present one.
  if (in.branch_id && *in.branch_id != row.branch_id) {
    require_branch(tx, actor, *in.branch_id);
    require_branch_in_reach(tx, actor, *in.branch_id, kOwnBranchOnly);
    row.branch_id = *in.branch_id;
  }
  if (in.category) row.category = *in.category;
  if (in.size) row.size = *in.size;
  // Both package lists are matched by position, so they must keep the same order and length.
  for (size_t i = 0; i < row.packages.size(); ++i) {
    const PackageFields& p = in.packages[i];
    storage::PackageColumns& c = row.packages[i];
    if (p.quantity) c.quantity_q = p.quantity->value;
    if (p.items_per) c.items_per_q = p.items_per->value;
    if (p.pieces_per) c.pieces_per_q = p.pieces_per->value;
    if (p.buying) c.buying_kobo = p.buying->value;
    if (p.selling) c.selling_kobo = p.selling->value;
  }
  if (in.piece_quantity) row.piece_quantity_q = in.piece_quantity->value;
  if (in.piece_buying) row.piece_buying_kobo = in.piece_buying->value;
  if (in.piece_selling) row.piece_selling_kobo = in.piece_selling->value;
  // The total is taken as sent and not recomputed from the counts here.
  if (in.total_quantity) row.total_quantity_q = in.total_quantity->value;
  if (in.batch_number) row.batch_number = *in.batch_number;
  if (in.expiry_date) row.expiry_date = *in.expiry_date;
  if (in.barcode || in.barcode_source) {
    // A pair half sent keeps the other half as stored.
    std::optional<std::string> code = in.barcode ? *in.barcode : row.barcode;
    std::optional<std::string> source = in.barcode_source ? *in.barcode_source : row.barcode_source;
    // A new code sent alone counts as the manufacturer's. Otherwise an item with a generated code
    // would keep that source and apply_barcode would refuse the change.
    if (in.barcode && !in.barcode_source && code) source = std::string(kManufacturerSource);
    // An unchanged pair skips the barcode rules, so resending the whole form does not check it
    // again.
    if (code != row.barcode || source != row.barcode_source) {
      apply_barcode(tx, actor, row, code, source);
    }
  }
}

}  // namespace

// Returns the one branch the actor is held to, read from the user record on each call. No value
// means no branch limit, as for exempt roles and users with no branch set.
std::optional<std::string> tied_branch(storage::Tx& tx, const Actor& actor) {
  if (is_exempt_role(actor.role)) return std::nullopt;
  auto user = tx.get<storage::UserRepo>().find(actor.business_id, actor.user_id);
  if (!user || !user->branch_id || user->branch_id->empty()) return std::nullopt;
  return user->branch_id;
}

std::optional<std::string> branch_in_reach(storage::Tx& tx, const Actor& actor,
                                           const std::optional<std::string>& asked) {
  auto own = tied_branch(tx, actor);
  // Without a tie the request stands as asked. A tied actor who names no branch gets their own,
  // and one who names another is refused, not quietly redirected.
  if (!own) return asked;
  if (asked && *asked != *own) fail(ErrorKind::kForbidden, kOwnBranchOnly);
  return own;
}

void require_branch_in_reach(storage::Tx& tx, const Actor& actor, const std::string& branch_id,
                             const std::string& refusal) {
  auto own = tied_branch(tx, actor);
  if (own && *own != branch_id) fail(ErrorKind::kForbidden, refusal);
}

ItemPage list_items(storage::Tx& tx, const Actor& actor, const storage::InventoryFilter& asked,
                    const PageRequest& page) {
  storage::InventoryFilter filter = asked;
  // The narrowed filter goes to both count and list, so the totals cover only what the actor may
  // see.
  filter.branch_id = branch_in_reach(tx, actor, asked.branch_id);
  ItemPage out;
  // The count comes first because the page window is worked out from it.
  int64_t total = tx.get<storage::InventoryRepo>().count(actor.business_id, filter);
  out.meta = page_meta(total, page);
  out.rows = tx.get<storage::InventoryRepo>().list(
      actor.business_id, filter, domain::page_window(total, page.offset(), page.limit));
  return out;
}

storage::InventoryItemRow get_item(storage::Tx& tx, const Actor& actor, const std::string& id) {
  return live_item(tx, actor, id);
}

storage::InventoryItemRow find_item_by_barcode(storage::Tx& tx, const Actor& actor,
                                               const std::string& code) {
  // The search covers the whole business, so a code held in another branch is refused as such and
  // not reported as missing.
  auto item = tx.get<storage::InventoryRepo>().find_by_barcode(actor.business_id, code);
  if (!item) fail(ErrorKind::kNotFound, "No item found for barcode \"" + code + "\".");
  require_branch_in_reach(tx, actor, item->branch_id, kOtherBranchItem);
  return *item;
}

storage::InventoryItemRow create_item(storage::Tx& tx, Deps& deps, const Actor& actor,
                                      const ItemFields& in) {
  InventoryItemRow row;
  row.id = new_id();
  row.business_id = actor.business_id;
  row.branch_id = in.branch_id.value_or("");
  // These checks are made here because apply_fields skips its own when the branch sent equals the
  // row's, as it does on a create.
  require_branch(tx, actor, row.branch_id);
  require_branch_in_reach(tx, actor, row.branch_id, kOwnBranchOnly);
  apply_fields(tx, actor, row, in);
  // Must follow apply_fields, which fills in the counts. Two packages of 12 and 3 loose pieces
  // give 27.
  if (!in.total_quantity) row.total_quantity_q = pieces_from_packages(row);
  row.created_at = row.updated_at = deps.clock.now_ms();
  tx.get<storage::InventoryRepo>().insert(row);
  // Reads the item back, so the caller gets the row as stored.
  return live_item(tx, actor, row.id);
}

storage::InventoryItemRow update_item(storage::Tx& tx, Deps& deps, const Actor& actor,
                                      const std::string& id, const ItemFields& in) {
  InventoryItemRow row = live_item(tx, actor, id);
  apply_fields(tx, actor, row, in);
  row.updated_at = deps.clock.now_ms();
  tx.get<storage::InventoryRepo>().update(row);
  return live_item(tx, actor, id);
}

void remove_item(storage::Tx& tx, Deps& deps, const Actor& actor, const std::string& id) {
  // Loading first makes an unknown item or one out of reach fail before anything is removed.
  InventoryItemRow row = live_item(tx, actor, id);
  tx.get<storage::InventoryRepo>().remove(actor.business_id, row.id, deps.clock.now_ms());
}

storage::StockAdjustmentRow adjust_stock(storage::Tx& tx, Deps& deps, const Actor& actor,
                                         const std::string& id, const StockAdjustment& in) {
  InventoryItemRow row = live_item(tx, actor, id);
  // Taken before the row changes, since the history entry needs the old total.
  int64_t before = row.total_quantity_q;
  int64_t after = stock_after(in.type, before, in.quantity.value);
  int64_t now = deps.clock.now_ms();
  row.total_quantity_q = after;
  // Works on the row in memory, so it has to run before update() for the counts and total to be
  // saved together.
  settle_counts(row, after);
  row.updated_at = now;
  tx.get<storage::InventoryRepo>().update(row);

  storage::StockAdjustmentRow entry;
  entry.id = new_id();
  entry.business_id = actor.business_id;
  entry.item_id = row.id;
  entry.adjustment_type = in.type;
  // This is the quantity asked for. When a decrease stops at 0, it is larger than the difference
  // between previous_q and updated_q.
  entry.quantity_q = in.quantity.value;
  entry.previous_q = before;
  entry.updated_q = after;
  entry.reason = in.reason;
  entry.notes = in.notes;
  entry.user_id = actor.user_id;
  // The name is copied into the entry beside the user id; if no user is found it is left unset.
  if (auto user = tx.get<storage::UserRepo>().find(actor.business_id, actor.user_id))
    entry.user_name = user->name;
  entry.created_at = now;
  tx.get<storage::InventoryRepo>().insert_adjustment(entry);
  return entry;
}

storage::InventoryItemRow set_barcode(storage::Tx& tx, Deps& deps, const Actor& actor,
                                      const std::string& id,
                                      const std::optional<std::string>& barcode,
                                      const std::optional<std::string>& source) {
  InventoryItemRow row = live_item(tx, actor, id);
  // Called directly, without the unchanged-pair shortcut of apply_fields, so sending back the
  // current generated code is accepted here and changes nothing.
  apply_barcode(tx, actor, row, barcode, source);
  row.updated_at = deps.clock.now_ms();
  tx.get<storage::InventoryRepo>().update(row);
  return live_item(tx, actor, id);
}

storage::InventoryItemRow generate_barcode(storage::Tx& tx, Deps& deps, const Actor& actor,
                                           const std::string& id) {
  return set_barcode(tx, deps, actor, id, std::nullopt, std::string(kGeneratedSource));
}

ItemDetails item_details(storage::Tx& tx, const Actor& actor, const std::string& id) {
  ItemDetails d;
  d.item = live_item(tx, actor, id);
  d.totals = tx.get<storage::InventoryRepo>().adjustment_totals(actor.business_id, id);
  return d;
}

std::vector<storage::StockAdjustmentRow> item_history(storage::Tx& tx, const Actor& actor,
                                                      const std::string& id) {
  // Called only for its checks, so history is not read for an item out of reach.
  live_item(tx, actor, id);
  return tx.get<storage::InventoryRepo>().history(actor.business_id, id);
}

// Gives 0 on the expiry day, a negative number after it, and no value when the date is missing or
// does not parse.
std::optional<int64_t> days_remaining(const std::optional<std::string>& expiry_date,
                                      int64_t now_ms) {
  if (!expiry_date) return std::nullopt;
  int y = 0, m = 0, d = 0;
  if (std::sscanf(expiry_date->c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3) return std::nullopt;
  // Days since 1970-01-01 of a civil date (Howard Hinnant's algorithm).
  y -= m <= 2;
  // Years are counted from March, so a leap day falls at the end. For 1970-01-01 the year becomes
  // 1969, giving era 4, yoe 369, doy 306 and doe 135080; 4 × 146097 + 135080 - 719468 = 0.
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  int64_t expiry_day = era * 146097 + doe - 719468;
  // Division in C++ rounds toward zero, so times before 1970 are shifted to round down: -1 ms
  // falls on day -1.
  int64_t today = now_ms >= 0 ? now_ms / 86400000 : (now_ms - 86399999) / 86400000;
  return expiry_day - today;
}

// At 23:30 UTC on 1 May it is already 2 May in Lagos, so an item expiring on 2 May has 0 days
// left, not 1.
std::optional<int64_t> local_days_remaining(const std::optional<std::string>& expiry_date,
                                            int64_t now_ms) {
  // Lagos runs an hour ahead of UTC all year: its day is the UTC day an hour on.
  return days_remaining(expiry_date, now_ms + 3600000);
}

}  // namespace mv::domain
