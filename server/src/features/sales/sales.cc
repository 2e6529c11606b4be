#include "features/sales/sales.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "domain/crypto.h"
#include "domain/errors.h"
#include "features/analytics/analytics.h"
#include "features/branches/branch_repo.h"
#include "features/branches/branches.h"
#include "features/inventory/inventory.h"
#include "features/inventory/inventory_repo.h"
#include "features/sales/sale_repo.h"
#include "features/staff/user_repo.h"
#include "storage/store.h"

namespace mv::domain {
namespace {

constexpr int64_t kDayMs = 86400000;
constexpr const char* kWalkIn = "Walk-in Customer";

int64_t floor_day(int64_t ms) {
  return ms >= 0 ? ms / kDayMs * kDayMs : (ms - kDayMs + 1) / kDayMs * kDayMs;
}

std::string invoice_text(int64_t seq) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "INV-%04lld", static_cast<long long>(seq));
  return buf;
}

// Takes the line off the item's stock. The total in pieces is what stock
// status and reports read, so it falls by every piece the line carries; the
// count of the package sold falls by the line's quantity, so the checkout
// stops offering a package once its count is used up. Selling a package never
// breaks open another one (pieces sold do not lower the carton count). Both
// stop at 0: a sale beyond the recorded stock still goes through, and the
// next stock count puts the numbers right.
void take_stock(storage::InventoryItemRow& item, const storage::SaleLineRow& line) {
  int64_t pieces = pieces_sold_q(item, line.package_type, Quarters{line.quantity_q});
  item.total_quantity_q = std::max<int64_t>(0, item.total_quantity_q - pieces);
  int64_t* count = nullptr;
  if (line.package_type == "carton") count = &item.packages[storage::kCarton].quantity_q;
  if (line.package_type == "roll") count = &item.packages[storage::kRoll].quantity_q;
  if (line.package_type == "pack") count = &item.packages[storage::kPack].quantity_q;
  if (line.package_type == "piece") count = &item.piece_quantity_q;
  if (count) *count = std::max<int64_t>(0, *count - line.quantity_q);
}

// Links the sale to a saved customer, saving a new one when asked. A customer
// already saved with the same phone number is reused, so the same walk-in
// buyer ticked "Save as customer" twice is one customer.
std::optional<std::string> resolve_customer(storage::Tx& tx, Deps& deps, const Actor& actor,
                                            const NewSale& in) {
  if (in.customer_id) {
    if (!tx.get<storage::CustomerRepo>().find(actor.business_id, *in.customer_id)) {
      fail(ErrorKind::kNotFound, "Customer not found.");
    }
    return in.customer_id;
  }
  if (!in.save_as_customer || in.customer_name.empty() || in.customer_name == kWalkIn) {
    return std::nullopt;
  }
  if (!in.customer_phone.empty()) {
    if (auto known =
            tx.get<storage::CustomerRepo>().find_by_phone(actor.business_id, in.customer_phone)) {
      return known->id;
    }
  }
  storage::CustomerRow c;
  c.id = new_id();
  c.business_id = actor.business_id;
  c.name = in.customer_name;
  c.phone = in.customer_phone;
  c.email = in.customer_email;
  c.created_at = c.updated_at = deps.clock.now_ms();
  tx.get<storage::CustomerRepo>().insert(c);
  return c.id;
}

// The price the item lists for one unit of `package_type`.
int64_t listed_price_kobo(const storage::InventoryItemRow& item, const std::string& package_type) {
  if (package_type == "carton") return item.packages[storage::kCarton].selling_kobo;
  if (package_type == "roll") return item.packages[storage::kRoll].selling_kobo;
  if (package_type == "pack") return item.packages[storage::kPack].selling_kobo;
  return item.piece_selling_kobo;
}

// What one unit of `package_type` cost the shop, as the item lists it now.
int64_t buying_price_kobo(const storage::InventoryItemRow& item, const std::string& package_type) {
  if (package_type == "carton") return item.packages[storage::kCarton].buying_kobo;
  if (package_type == "roll") return item.packages[storage::kRoll].buying_kobo;
  if (package_type == "pack") return item.packages[storage::kPack].buying_kobo;
  return item.piece_buying_kobo;
}

// Whether the line's price is the one the item listed when the sale was rung
// up: a till that sold while the service was out of reach charged the price it
// knew, and that sale happened. Only for sales rung up within kPriceMemoryMs.
bool held_when_sold(storage::Tx& tx, const Deps& deps, const NewSale& in,
                    const storage::InventoryItemRow& item, const NewSaleLine& line) {
  if (!in.sold_at_ms) return false;
  // A time ahead of the service's clock finds today's prices, which pass anyway.
  if (*in.sold_at_ms < deps.clock.now_ms() - kPriceMemoryMs) return false;
  auto then = tx.get<storage::InventoryRepo>().selling_price_at(item.business_id, item.id,
                                                                line.package_type, *in.sold_at_ms);
  return then && *then == line.selling_price.value;
}

void check_rights(const Actor& actor, const NewSale& in) {
  bool line_discount = std::any_of(in.lines.begin(), in.lines.end(),
                                   [](const NewSaleLine& l) { return l.discount.value > 0; });
  if (line_discount && !has_permission(actor, "apply_single_item_discount")) {
    fail(ErrorKind::kForbidden, "You do not have permission to apply item discounts.");
  }
  if (in.global_discount.value > 0 && !has_permission(actor, "apply_global_discount")) {
    fail(ErrorKind::kForbidden, "You do not have permission to apply an order discount.");
  }
}

// The checkout's own checks, repeated here so a sale that skipped them (an
// old queued sale, another client) is refused rather than stored wrong.
void check_payment(const NewSale& in, const SaleTotals& t) {
  if (in.payment_method == "partial" || in.payment_method == "debt") {
    bool named =
        !in.customer_name.empty() && in.customer_name != kWalkIn && !in.customer_phone.empty();
    if (!in.customer_id && !named) {
      fail(ErrorKind::kInvalid,
           "A customer (name + phone, or an existing customer) is required for partial payments "
           "and debt sales.");
    }
  }
  if (in.payment_method == "partial") {
    if (!in.amount_paid || in.amount_paid->value <= 0 || *in.amount_paid >= t.total) {
      fail(ErrorKind::kInvalid, "Amount received must be greater than 0 and less than the total.");
    }
  }
  if (in.is_split) {
    // Compared in whole naira, as the checkout does: 600.40 + 399.70 pays
    // 1,000, and a queued sale the checkout let through is not refused on
    // replay. Parts are never negative (validation) and each is at most
    // kMaxSaleKobo, so these sums are exact.
    auto naira = [](int64_t kobo) { return (kobo + 50) / 100; };
    if (naira(in.split_cash.value) > naira(t.total.value) ||
        naira(in.split_bank.value) > naira(t.total.value)) {
      fail(ErrorKind::kInvalid,
           "Neither split amount may be more than the total (" + naira_text(t.total) + ").");
    }
    int64_t sum = in.split_cash.value + in.split_bank.value;
    if (naira(sum) != naira(t.total.value)) {
      fail(ErrorKind::kInvalid, "Split amounts (" + naira_text(Kobo{sum}) +
                                    ") must add up to the total (" + naira_text(t.total) + ").");
    }
  }
}

// Every line checked against its item before anything is written: the item
// is in the seller's reach, the price is one the seller may charge, the item
// has the package at a listed price (a missing package lists 0, which a seller
// without the right to change prices could otherwise "match" and give goods
// away), and the amounts stay within bounds.
void check_lines(storage::Tx& tx, Deps& deps, const Actor& actor, const NewSale& in) {
  const bool may_change_prices = has_permission(actor, "edit_checkout_selling_price");
  const std::optional<std::string> own = tied_branch(tx, actor);
  for (const auto& l : in.lines) {
    auto item = tx.get<storage::InventoryRepo>().find(actor.business_id, l.item_id);
    if (!item) fail(ErrorKind::kNotFound, "Item not found.");
    if (own && item->branch_id != *own) {
      fail(ErrorKind::kForbidden,
           item->name + " belongs to another branch; you sell from your own branch only.");
    }
    int64_t listed = listed_price_kobo(*item, l.package_type);
    if (!may_change_prices && l.selling_price.value != listed &&
        !held_when_sold(tx, deps, in, *item, l)) {
      fail(ErrorKind::kForbidden, "You do not have permission to change the selling price of " +
                                      item->name + " at checkout.");
    }
    if (listed <= 0) {
      fail(ErrorKind::kInvalid, item->name + " is not sold by the " + l.package_type +
                                    ": the item lists no " + l.package_type + " price.");
    }
    Kobo amount = price_of(l.quantity, l.selling_price);
    if (amount.value > kMaxSaleKobo) {
      fail(ErrorKind::kInvalid, "The line of " + item->name + " comes to " + naira_text(amount) +
                                    "; a line may come to at most " +
                                    naira_text(Kobo{kMaxSaleKobo}) + ".");
    }
    if (l.discount > amount) {
      fail(ErrorKind::kInvalid, "The discount on " + item->name + " (" + naira_text(l.discount) +
                                    ") is more than its line comes to (" + naira_text(amount) +
                                    ").");
    }
  }
}

// The sale as a whole, once every line has passed check_lines.
void check_sale_amounts(const NewSale& in, const SaleTotals& t) {
  if (t.subtotal.value > kMaxSaleKobo) {
    fail(ErrorKind::kInvalid, "This sale comes to " + naira_text(t.subtotal) +
                                  "; a sale may come to at most " + naira_text(Kobo{kMaxSaleKobo}) +
                                  ".");
  }
  Kobo after_lines = t.subtotal - t.line_discounts;
  if (in.global_discount > after_lines) {
    fail(ErrorKind::kInvalid, "The order discount (" + naira_text(in.global_discount) +
                                  ") is more than the sale comes to after item discounts (" +
                                  naira_text(after_lines) + ").");
  }
}

}  // namespace

SaleTotals sale_totals(const NewSale& in) {
  SaleTotals t;
  for (const auto& l : in.lines) {
    t.subtotal = t.subtotal + price_of(l.quantity, l.selling_price);
    t.line_discounts = t.line_discounts + l.discount;
  }
  int64_t total = t.subtotal.value - t.line_discounts.value - in.global_discount.value;
  t.total = Kobo{std::max<int64_t>(0, total)};
  return t;
}

int64_t pieces_sold_q(const storage::InventoryItemRow& item, const std::string& package_type,
                      Quarters quantity) {
  int64_t per_q = 4;
  if (package_type == "carton") per_q = item.packages[storage::kCarton].items_per_q;
  if (package_type == "roll") per_q = item.packages[storage::kRoll].items_per_q;
  if (package_type == "pack") per_q = item.packages[storage::kPack].items_per_q;
  if (per_q <= 0) per_q = 4;
  __extension__ typedef __int128 Wide;
  Wide q = static_cast<Wide>(quantity.value) * per_q;
  return static_cast<int64_t>((q + 2) / 4);
}

std::optional<int64_t> day_start_ms(const std::string& day) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  if (day.size() != 10 || std::sscanf(day.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) {
    return std::nullopt;
  }
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (m < 1 || m > 12 || d < 1 || d > kDays[m - 1] + (m == 2 && leap ? 1 : 0)) return std::nullopt;
  // Days since 1970-01-01 of a civil date (Howard Hinnant's algorithm).
  y -= m <= 2;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return (era * 146097 + doe - 719468) * kDayMs;
}

std::optional<int64_t> instant_ms(const std::string& text) {
  // The date part, then the time of day; anything but the exact shape fails.
  if (text.size() < 20 || text.size() > 24 || text.back() != 'Z' || text[10] != 'T') {
    return std::nullopt;
  }
  auto day = day_start_ms(text.substr(0, 10));
  int hh = 0, mm = 0, ss = 0, used = 0;
  if (!day || std::sscanf(text.c_str() + 11, "%2d:%2d:%2d%n", &hh, &mm, &ss, &used) != 3 ||
      used != 8 || hh > 23 || mm > 59 || ss > 59 || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  int64_t ms = 0;
  std::string rest = text.substr(19, text.size() - 20);
  if (!rest.empty()) {
    if (rest.size() < 2 || rest[0] != '.') return std::nullopt;
    for (size_t i = 1; i < 4; ++i) {
      char ch = i < rest.size() ? rest[i] : '0';
      if (ch < '0' || ch > '9') return std::nullopt;
      ms = ms * 10 + (ch - '0');
    }
  }
  return *day + ((hh * 60 + mm) * 60 + ss) * int64_t{1000} + ms;
}

void store_sale(storage::Tx& tx, storage::SaleRow& sale) {
  sale.invoice_seq = tx.get<storage::SaleRepo>().next_invoice_seq(sale.business_id);
  sale.invoice_no = invoice_text(sale.invoice_seq);

  // Nothing owed (a debt sale discounted to 0) opens no debt.
  std::optional<storage::DebtRow> debt;
  if ((sale.payment_method == "partial" || sale.payment_method == "debt") &&
      sale.balance_kobo > 0) {
    storage::DebtRow d;
    d.id = new_id();
    d.business_id = sale.business_id;
    d.type = "RECEIVABLE";
    d.party_name = sale.customer_name;
    d.party_phone = sale.customer_phone;
    d.amount_kobo = sale.total_kobo;
    d.paid_kobo = sale.amount_paid_kobo;
    d.remaining_kobo = sale.balance_kobo;
    d.status = d.paid_kobo > 0 ? "PARTIALLY_PAID" : "UNPAID";
    d.date_incurred = utc_day(sale.created_at);
    d.note = "Sale " + sale.invoice_no;
    d.sale_id = sale.id;
    d.customer_id = sale.customer_id;
    d.created_at = d.updated_at = sale.created_at;
    sale.debt_id = d.id;
    debt = d;
  }
  tx.get<storage::SaleRepo>().insert(sale);
  if (debt) tx.get<storage::DebtRepo>().insert(*debt);
  count_sale(tx, sale, 1);
}

SaleView create_sale(storage::Tx& tx, Deps& deps, const Actor& actor, const NewSale& in) {
  check_rights(actor, in);
  if (!tx.get<storage::BranchRepo>().find(actor.business_id, in.branch_id)) {
    fail(ErrorKind::kNotFound, "Branch not found.");
  }
  require_branch_in_reach(tx, actor, in.branch_id,
                          "You sell in your own branch only; this sale names another.");
  check_lines(tx, deps, actor, in);
  // Each line is now at most kMaxSaleKobo and validation allows at most
  // kMaxSaleLines of them, so these sums fit in 64 bits.
  SaleTotals totals = sale_totals(in);
  check_sale_amounts(in, totals);
  check_payment(in, totals);
  int64_t now = deps.clock.now_ms();

  storage::SaleRow sale;
  sale.id = new_id();
  sale.business_id = actor.business_id;
  sale.branch_id = in.branch_id;
  sale.cashier_id = actor.user_id;
  sale.customer_name = in.customer_name.empty() ? kWalkIn : in.customer_name;
  sale.customer_phone = in.customer_phone;
  sale.customer_email = in.customer_email;
  sale.customer_type = in.customer_type;
  sale.payment_method = in.payment_method;
  sale.is_split = in.is_split;
  sale.split_cash_kobo = in.split_cash.value;
  sale.split_bank_kobo = in.split_bank.value;
  sale.subtotal_kobo = totals.subtotal.value;
  sale.line_discount_kobo = totals.line_discounts.value;
  sale.global_discount_kobo = in.global_discount.value;
  sale.total_kobo = totals.total.value;
  if (in.payment_method == "partial") {
    sale.amount_paid_kobo = in.amount_paid->value;
  } else if (in.payment_method == "debt") {
    sale.amount_paid_kobo = 0;
  } else {
    sale.amount_paid_kobo = sale.total_kobo;
  }
  sale.balance_kobo = sale.total_kobo - sale.amount_paid_kobo;
  sale.created_at = now;
  sale.sold_at = sale_moment_ms(now, in.sold_at_ms);

  for (const auto& l : in.lines) {
    // Found again for each line: an item sold in two packages takes both off.
    auto item = tx.get<storage::InventoryRepo>().find(actor.business_id, l.item_id);
    if (!item) fail(ErrorKind::kNotFound, "Item not found.");
    storage::SaleLineRow line;
    line.item_id = item->id;
    line.name = item->name;
    line.category = item->category;
    line.category_name = item->category_name.value_or("");
    line.package_type = l.package_type;
    line.quantity_q = l.quantity.value;
    line.selling_kobo = l.selling_price.value;
    line.discount_kobo = l.discount.value;
    line.buying_kobo = buying_price_kobo(*item, l.package_type);
    take_stock(*item, line);
    item->updated_at = now;
    tx.get<storage::InventoryRepo>().update(*item);
    sale.lines.push_back(std::move(line));
  }

  sale.customer_id = resolve_customer(tx, deps, actor, in);
  store_sale(tx, sale);
  return get_sale(tx, actor, sale.id);
}

SaleView get_sale(storage::Tx& tx, const Actor& actor, const std::string& id) {
  auto sale = tx.get<storage::SaleRepo>().find(actor.business_id, id);
  if (!sale) fail(ErrorKind::kNotFound, "Sale not found.");
  require_branch_in_reach(tx, actor, sale->branch_id, "This sale belongs to another branch.");
  SaleView v;
  v.sale = std::move(*sale);
  v.branch = tx.get<storage::BranchRepo>().find(actor.business_id, v.sale.branch_id);
  if (auto u = tx.get<storage::UserRepo>().find(actor.business_id, v.sale.cashier_id))
    v.cashier_name = u->name;
  if (v.sale.debt_id) {
    v.debt = tx.get<storage::DebtRepo>().find(actor.business_id, *v.sale.debt_id);
    if (v.debt) v.debt_history = tx.get<storage::DebtRepo>().entries(actor.business_id, v.debt->id);
  }
  return v;
}

SalePage list_sales(storage::Tx& tx, const Actor& actor, const storage::SaleFilter& asked,
                    const PageRequest& page) {
  storage::SaleFilter filter = asked;
  filter.branch_id = branch_in_reach(tx, actor, asked.branch_id);
  SalePage out;
  out.meta = page_meta(tx.get<storage::SaleRepo>().count(actor.business_id, filter), page);
  std::map<std::string, std::optional<storage::BranchRow>> branches;
  std::map<std::string, std::optional<std::string>> cashiers;
  for (auto& s :
       tx.get<storage::SaleRepo>().list(actor.business_id, filter, page.offset(), page.limit)) {
    SaleView v;
    v.sale = std::move(s);
    auto b = branches.find(v.sale.branch_id);
    if (b == branches.end()) {
      b = branches
              .emplace(v.sale.branch_id,
                       tx.get<storage::BranchRepo>().find(actor.business_id, v.sale.branch_id))
              .first;
    }
    v.branch = b->second;
    auto c = cashiers.find(v.sale.cashier_id);
    if (c == cashiers.end()) {
      std::optional<std::string> name;
      if (auto u = tx.get<storage::UserRepo>().find(actor.business_id, v.sale.cashier_id))
        name = u->name;
      c = cashiers.emplace(v.sale.cashier_id, name).first;
    }
    v.cashier_name = c->second;
    if (v.sale.debt_id) {
      v.debt = tx.get<storage::DebtRepo>().find(actor.business_id, *v.sale.debt_id);
      if (v.debt)
        v.debt_history = tx.get<storage::DebtRepo>().entries(actor.business_id, v.debt->id);
    }
    out.rows.push_back(std::move(v));
  }
  return out;
}

storage::SaleFigures sale_figures(storage::Tx& tx, Deps& deps, const Actor& actor,
                                  const std::optional<std::string>& branch_id) {
  int64_t today = floor_day(deps.clock.now_ms());
  return tx.get<storage::SaleRepo>().figures(
      actor.business_id, branch_in_reach(tx, actor, branch_id), today, today - 6 * kDayMs);
}

}  // namespace mv::domain
