// Selling. A sale is stored in one transaction with everything it changes:
// its invoice number (sequential per business), the stock of every item sold,
// the customer it asks to save, and for a part payment or a debt the
// receivable debt record it opens. A failure anywhere stores none of it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/deps.h"
#include "domain/money.h"
#include "domain/paging.h"
#include "domain/rights.h"
#include "features/branches/branch_repo.h"
#include "features/inventory/inventory_repo.h"
#include "features/sales/sale_repo.h"
#include "storage/store.h"

namespace mv::domain {

// The most one sale, or one line of it, may come to: ₦10,000,000,000. Far
// beyond any shop's till, and small enough that millions of such sales still
// sum exactly in 64 bits of kobo. Payments and discounts are bounded by it too.
inline constexpr int64_t kMaxSaleKobo = int64_t{10'000'000'000} * 100;

struct NewSaleLine {
  std::string item_id;
  Quarters quantity;         // above 0
  std::string package_type;  // carton | roll | pack | piece
  Kobo selling_price;        // per package unit
  Kobo discount;             // off the whole line
};

struct NewSale {
  std::vector<NewSaleLine> lines;  // at least one
  std::string payment_method;      // cash | bank | partial | debt
  bool is_split = false;
  Kobo split_cash;
  Kobo split_bank;
  std::optional<Kobo> amount_paid;  // part payment only
  std::string branch_id;
  std::optional<std::string> customer_id;
  std::string customer_name;
  std::string customer_phone;
  std::string customer_email;
  Kobo global_discount;
  std::string customer_type = "NORMAL";
  bool save_as_customer = false;
  // When the till rang the sale up (ms since the epoch), if it says: a sale
  // queued while the service was out of reach arrives later, and may carry a
  // price the item has had since.
  std::optional<int64_t> sold_at_ms;
};

// How long after a sale was rung up its line prices are still checked against
// the prices of that moment; older sales are checked against today's.
constexpr int64_t kPriceMemoryMs = int64_t{7} * 24 * 3600 * 1000;

// The money of a sale, worked out from its lines in whole kobo.
struct SaleTotals {
  Kobo subtotal;        // price × quantity over the lines
  Kobo line_discounts;  // sum of the line discounts
  Kobo total;           // subtotal − all discounts, never below 0
};
SaleTotals sale_totals(const NewSale& in);

// Pieces (in quarters) that `quantity` packages of `package_type` take off an
// item: carton, roll and pack hold their item's pieces per package (0 counts
// as 1), a piece is one piece. Rounded half up to the quarter.
int64_t pieces_sold_q(const storage::InventoryItemRow& item, const std::string& package_type,
                      Quarters quantity);

// Everything a sale record shows besides its own columns.
struct SaleView {
  storage::SaleRow sale;
  std::optional<storage::BranchRow> branch;
  std::optional<std::string> cashier_name;
  std::optional<storage::DebtRow> debt;
  std::vector<storage::DebtEntryRow> debt_history;
};

struct SalePage {
  std::vector<SaleView> rows;
  PageMeta meta;
};

// Refuses (kInvalid) a line whose item lacks the package or lists no price for
// it, a line or sale beyond kMaxSaleKobo, a line discount beyond its line's
// amount and an order discount beyond what the lines come to after theirs;
// a tied staff member (see tied_branch) sells only their own branch's items
// in their own branch (kForbidden).
SaleView create_sale(storage::Tx& tx, Deps& deps, const Actor& actor, const NewSale& in);
// Stores a sale whose lines, amounts, payment and customer are settled, as
// every way of selling does: takes the business's next invoice number, opens
// the receivable debt a part payment or a debt leaves owing, inserts both and
// counts the sale in the figures. Fills in the invoice and debt of `sale`.
void store_sale(storage::Tx& tx, storage::SaleRow& sale);
// For staff tied to a branch the one sale, the list and the figures cover that
// branch alone; asking for another branch's is kForbidden.
SaleView get_sale(storage::Tx& tx, const Actor& actor, const std::string& id);
SalePage list_sales(storage::Tx& tx, const Actor& actor, const storage::SaleFilter& filter,
                    const PageRequest& page);
// The day figures and the debtor and part-payment statistics: "today" is the
// current UTC day, "weekly" the last seven UTC days including today.
storage::SaleFigures sale_figures(storage::Tx& tx, Deps& deps, const Actor& actor,
                                  const std::optional<std::string>& branch_id);

// Midnight UTC (ms) of a YYYY-MM-DD day; none when the text is not a real day.
std::optional<int64_t> day_start_ms(const std::string& day);
// "YYYY-MM-DDTHH:MM:SS[.fff]Z" (as a browser's toISOString writes it) in ms.
std::optional<int64_t> instant_ms(const std::string& text);

}  // namespace mv::domain
