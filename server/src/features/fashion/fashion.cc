/*
 * Runs a shop's fashion stock, clients, measurements, tailoring orders and fashion sales over
 * repositories reached through the caller's transaction. Lookups pass the actor's business id
 * along with the record's own. Creating and updating share the apply overloads, which copy only
 * the fields present. A sale takes more steps: its amounts are recomputed and compared, each
 * item's stock is lowered, and the result is handed to the general sales code. Refusals go through
 * fail, some of them after earlier writes, so the caller must roll the transaction back when a
 * call fails.
 */
#include "features/fashion/fashion.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "domain/crypto.h"
#include "domain/errors.h"
#include "features/analytics/analytics.h"
#include "features/branches/branch_repo.h"
#include "features/fashion/fashion_repo.h"
#include "features/inventory/inventory.h"
#include "features/sales/sale_repo.h"
#include "storage/store.h"

namespace mv::domain {
namespace {

// FashionSale carries no customer, so every sale stored here gets this name, those on debt
// included.
constexpr const char* kWalkIn = "Walk-in Customer";

// Runs parallel to order_statuses: move_order finds an index in the keys and uses it here, so the
// two lists need the same length and order.
const std::vector<std::string>& status_labels() {
  static const std::vector<std::string> labels = {
      "Order received", "Measurement taken", "Cutting",  "Sewing",
      "Finishing",      "Ready for pickup",  "Delivered"};
  return labels;
}

// Pads to four digits and grows past them: 7 gives ORD-0007 and 12345 gives ORD-12345. The 32
// bytes hold the prefix and any 64-bit number.
std::string order_text(int64_t seq) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "ORD-%04lld", static_cast<long long>(seq));
  return buf;
}

// "ready-wear" → "Ready-wear": how a category key reads on a receipt.
std::string category_label(const std::string& key) {
  std::string out = key;
  // Only a first letter from a to z is raised; an empty key, or one that starts otherwise, comes
  // back unchanged.
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z')
    out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}

// Hands back a copy, so changes to it reach the store only through a later update. The dereference
// relies on fail not returning.
storage::FashionItemRow find_item(storage::Tx& tx, const Actor& actor, const std::string& id) {
  auto row = tx.get<storage::FashionItemRepo>().find(actor.business_id, id);
  if (!row) fail(ErrorKind::kNotFound, "Item not found.");
  return *row;
}

storage::FashionClientRow find_client(storage::Tx& tx, const Actor& actor, const std::string& id) {
  auto row = tx.get<storage::FashionClientRepo>().find(actor.business_id, id);
  if (!row) fail(ErrorKind::kNotFound, "Client not found.");
  return *row;
}

// An absent field leaves the row as it was, which lets one function serve both a fresh row and a
// stored one.
void apply(storage::FashionItemRow& row, const FashionItemFields& in) {
  if (in.name) row.name = *in.name;
  if (in.category) row.category = *in.category;
  if (in.unit) row.unit = *in.unit;
  if (in.quantity) row.quantity_q = in.quantity->value;
  if (in.buying_price) row.buying_kobo = in.buying_price->value;
  if (in.selling_price) row.selling_kobo = in.selling_price->value;
  if (in.status) row.status = *in.status;
}

void apply(storage::FashionClientRow& row, const FashionClientFields& in) {
  if (in.name) row.name = *in.name;
  if (in.phone) row.phone = *in.phone;
  if (in.email) row.email = *in.email;
}

// Applies the fields and refuses a day after today (the shop's own day).
void apply(storage::MeasurementRow& row, const MeasurementFields& in, const Deps& deps) {
  // Checked before the first assignment, so a refused day leaves the row untouched. Today itself
  // is accepted, and an absent day is not checked.
  if (in.taken_on && *in.taken_on > local_day(deps.clock.now_ms())) {
    fail(ErrorKind::kInvalid, "The day the measurements were taken cannot be in the future.");
  }
  if (in.name) row.name = *in.name;
  if (in.unit) row.unit = *in.unit;
  if (in.taken_on) row.taken_on = *in.taken_on;
  if (in.values_json) row.values_json = *in.values_json;
}

storage::MeasurementRow new_measurement(storage::Tx& tx, Deps& deps, const Actor& actor,
                                        const std::string& client_id, const MeasurementFields& in) {
  storage::MeasurementRow row;
  row.id = new_id();
  row.business_id = actor.business_id;
  row.client_id = client_id;
  apply(row, in, deps);
  // One clock reading fills both times, so they are equal until the record is updated.
  row.created_at = row.updated_at = deps.clock.now_ms();
  tx.get<storage::MeasurementRepo>().insert(row);
  return row;
}

void check_measurement_right(const Actor& actor) {
  if (!has_permission(actor, "view_fashion_measurements")) {
    fail(ErrorKind::kForbidden, "You do not have permission to record measurements.");
  }
}

// Takes the order by value so that callers can move theirs in. The client is looked up while the
// order still holds its client_id, so the move into the view comes last.
OrderView order_view(storage::Tx& tx, const Actor& actor, storage::TailoringOrderRow order) {
  OrderView v;
  // Clients are never removed, so an order's client is always there.
  if (auto c = tx.get<storage::FashionClientRepo>().find(actor.business_id, order.client_id)) {
    v.client = std::move(*c);
  }
  v.order = std::move(order);
  return v;
}

// The branch a fashion sale is recorded in: the seller's own, else the
// business's first.
std::string sale_branch(storage::Tx& tx, const Actor& actor) {
  if (auto own = tied_branch(tx, actor)) return *own;
  auto branches = tx.get<storage::BranchRepo>().list(actor.business_id);
  if (branches.empty()) {
    fail(ErrorKind::kConflict, "The business has no branch to record the sale in.");
  }
  return branches.front().id;
}

// `which` lands in the middle of a sentence, so callers pass it in lower case with its article, as
// in "the total amount".
std::string mismatch(const std::string& which, Kobo sent, Kobo worked_out) {
  return "The sale's amounts do not add up: " + which + " is " + naira_text(sent) +
         " but comes to " + naira_text(worked_out) + ".";
}

// Works every amount out again from the lines' quantities and prices and
// refuses the first that differs from what was sent.
void check_amounts(const FashionSale& in) {
  Kobo amount_sum, profit_sum, discount_sum;
  for (const auto& l : in.lines) {
    Kobo gross = price_of(l.quantity, l.selling_price);
    // Capped per line here and again on the sum after the loop, since several lines within the
    // limit can pass it together.
    if (gross.value > kMaxSaleKobo) {
      fail(ErrorKind::kInvalid, "The line of " + l.name + " comes to " + naira_text(gross) +
                                    "; a line may come to at most " +
                                    naira_text(Kobo{kMaxSaleKobo}) + ".");
    }
    // A discount equal to the whole line is allowed and brings its amount to 0; anything more
    // would make the amount negative.
    if (l.discount > gross) {
      fail(ErrorKind::kInvalid, "The discount on " + l.name + " (" + naira_text(l.discount) +
                                    ") is more than its line comes to (" + naira_text(gross) +
                                    ").");
    }
    // The discount comes out of the profit too: a line of 10,000 kobo with 1,000 off and a cost of
    // 7,000 has an amount of 9,000 and a profit of 2,000. With a cost of 9,500 the profit is -500,
    // which passes if it was sent as such.
    Kobo amount = gross - l.discount;
    Kobo profit = amount - price_of(l.quantity, l.buying_price);
    if (l.amount != amount)
      fail(ErrorKind::kInvalid, mismatch("the amount of " + l.name, l.amount, amount));
    if (l.profit != profit)
      fail(ErrorKind::kInvalid, mismatch("the profit of " + l.name, l.profit, profit));
    amount_sum = amount_sum + amount;
    profit_sum = profit_sum + profit;
    discount_sum = discount_sum + l.discount;
  }
  if (amount_sum.value > kMaxSaleKobo) {
    fail(ErrorKind::kInvalid, "This sale comes to " + naira_text(amount_sum) +
                                  "; a sale may come to at most " + naira_text(Kobo{kMaxSaleKobo}) +
                                  ".");
  }
  if (in.total_amount != amount_sum) {
    fail(ErrorKind::kInvalid, mismatch("the total amount", in.total_amount, amount_sum));
  }
  if (in.total_profit != profit_sum) {
    fail(ErrorKind::kInvalid, mismatch("the total profit", in.total_profit, profit_sum));
  }
  if (in.total_discount != discount_sum) {
    fail(ErrorKind::kInvalid, mismatch("the total discount", in.total_discount, discount_sum));
  }
}

}  // namespace

// Built on the first call and shared afterwards, so callers may keep the reference.
const std::vector<std::string>& fashion_categories() {
  static const std::vector<std::string> keys = {"fabric",   "ready-wear",  "caps",      "shoes",
                                                "perfumes", "accessories", "materials", "other"};
  return keys;
}

// Position carries meaning: create_order starts at the front and move_order allows steps only
// between neighbours, so inserting or reordering a key changes which moves are accepted.
const std::vector<std::string>& order_statuses() {
  static const std::vector<std::string> keys = {
      "order_received", "measurement_taken", "cutting",  "sewing",
      "finishing",      "ready_for_pickup",  "delivered"};
  return keys;
}

FashionPage<storage::FashionItemRow> list_fashion_items(storage::Tx& tx, const Actor& actor,
                                                        const storage::FashionItemFilter& filter,
                                                        const PageRequest& page) {
  auto& repo = tx.get<storage::FashionItemRepo>();
  FashionPage<storage::FashionItemRow> out;
  // Counted with the same business and filter as the listing below, so meta describes the set the
  // rows come from.
  out.meta = page_meta(repo.count(actor.business_id, filter), page);
  out.rows = repo.list(actor.business_id, filter, page.offset(), page.limit);
  return out;
}

storage::FashionItemRow create_fashion_item(storage::Tx& tx, Deps& deps, const Actor& actor,
                                            const FashionItemFields& in) {
  storage::FashionItemRow row;
  row.id = new_id();
  row.business_id = actor.business_id;
  apply(row, in);
  // Set after apply, so a new item starts active even if the body carried another status.
  row.status = "active";
  row.created_at = row.updated_at = deps.clock.now_ms();
  tx.get<storage::FashionItemRepo>().insert(row);
  return row;
}

storage::FashionItemRow update_fashion_item(storage::Tx& tx, Deps& deps, const Actor& actor,
                                            const std::string& id, const FashionItemFields& in) {
  auto row = find_item(tx, actor, id);
  // Here a status in the body does take effect; once it is anything but "active",
  // create_fashion_sale refuses the item.
  apply(row, in);
  row.updated_at = deps.clock.now_ms();
  tx.get<storage::FashionItemRepo>().update(row);
  return row;
}

SaleView create_fashion_sale(storage::Tx& tx, Deps& deps, const Actor& actor,
                             const FashionSale& in) {
  // One line with a discount above 0 is enough to need the permission; explicit zeros are not.
  // Asking first means a seller without it gets kForbidden even if the amounts are wrong too.
  bool line_discount = std::any_of(in.lines.begin(), in.lines.end(),
                                   [](const FashionSaleLine& l) { return l.discount.value > 0; });
  if (line_discount && !has_permission(actor, "apply_single_item_discount")) {
    fail(ErrorKind::kForbidden, "You do not have permission to apply item discounts.");
  }
  check_amounts(in);
  // Paying exactly the total is refused as well, so a sale stored as partial has a balance above
  // 0. The sent total can be compared here because check_amounts has already matched it to the
  // lines.
  if (in.payment_method == "partial" && in.amount_paid >= in.total_amount) {
    fail(ErrorKind::kInvalid,
         "A part payment must be less than the total (" + naira_text(in.total_amount) + ").");
  }
  // Read once, so the stock changes and the sale bear the same time.
  int64_t now = deps.clock.now_ms();

  storage::SaleRow sale;
  sale.id = new_id();
  sale.business_id = actor.business_id;
  sale.branch_id = sale_branch(tx, actor);
  sale.cashier_id = actor.user_id;
  sale.customer_name = kWalkIn;
  // Transfer and card are both stored as "bank"; the other methods keep the name they were sent
  // with.
  bool by_bank = in.payment_method == "transfer" || in.payment_method == "card";
  sale.payment_method = by_bank ? "bank" : in.payment_method;
  for (const auto& l : in.lines) {
    // Found again for each line: an item on two lines loses both quantities.
    auto item = find_item(tx, actor, l.item_id);
    if (item.status != "active") {
      fail(ErrorKind::kConflict, item.name + " is archived and cannot be sold.");
    }
    storage::SaleLineRow line;
    line.item_id = item.id;
    // Name, category and unit are copied from the stored item, not from the request; the name the
    // checkout sent serves only the messages of check_amounts.
    line.name = item.name;
    line.category = item.category;
    line.category_name = category_label(item.category);
    line.package_type = item.unit;
    line.quantity_q = l.quantity.value;
    line.selling_kobo = l.selling_price.value;
    line.discount_kobo = l.discount.value;
    // The recorded cost is the item's own, not the buying price sent with the line, which was used
    // only to check the sent profit.
    line.buying_kobo = item.buying_kobo;
    // A sale beyond the recorded stock still goes through; the next count
    // puts the number right.
    item.quantity_q = std::max<int64_t>(0, item.quantity_q - l.quantity.value);
    item.updated_at = now;
    tx.get<storage::FashionItemRepo>().update(item);
    // The same price_of sums as in check_amounts, so total_kobo below equals the total the
    // checkout sent.
    sale.subtotal_kobo += price_of(l.quantity, l.selling_price).value;
    sale.line_discount_kobo += l.discount.value;
    sale.lines.push_back(std::move(line));
  }
  sale.total_kobo = sale.subtotal_kobo - sale.line_discount_kobo;
  // Only a part payment reads amount_paid: on a total of 9,000 kobo, 4,000 paid leaves a balance
  // of 5,000. Debt leaves all 9,000 owing, and the other methods count as paid in full whatever
  // amount_paid says.
  if (in.payment_method == "partial") {
    sale.amount_paid_kobo = in.amount_paid.value;
  } else if (in.payment_method == "debt") {
    sale.amount_paid_kobo = 0;
  } else {
    sale.amount_paid_kobo = sale.total_kobo;
  }
  sale.balance_kobo = sale.total_kobo - sale.amount_paid_kobo;
  sale.created_at = now;
  sale.sold_at = now;
  store_sale(tx, sale);
  // Read back through the same transaction, so the answer is built from the stored sale and not
  // from the local row.
  return get_sale(tx, actor, sale.id);
}

FashionPage<storage::FashionClientRow> list_fashion_clients(
    storage::Tx& tx, const Actor& actor, const std::optional<std::string>& search,
    const PageRequest& page) {
  auto& repo = tx.get<storage::FashionClientRepo>();
  FashionPage<storage::FashionClientRow> out;
  out.meta = page_meta(repo.count(actor.business_id, search), page);
  out.rows = repo.list(actor.business_id, search, page.offset(), page.limit);
  return out;
}

NewClient create_fashion_client(storage::Tx& tx, Deps& deps, const Actor& actor,
                                const FashionClientFields& in,
                                const std::optional<MeasurementFields>& measurements) {
  // Asked before the first insert, and only when measurements come along; a client alone does not
  // need this right here.
  if (measurements) check_measurement_right(actor);
  NewClient out;
  out.client.id = new_id();
  out.client.business_id = actor.business_id;
  apply(out.client, in);
  out.client.created_at = out.client.updated_at = deps.clock.now_ms();
  tx.get<storage::FashionClientRepo>().insert(out.client);
  if (measurements) {
    // The client goes in first because the measurement refers to its id. A future day is found
    // only now, after that insert, so keeping neither depends on the transaction being rolled
    // back.
    out.measurements = new_measurement(tx, deps, actor, out.client.id, *measurements);
  }
  return out;
}

storage::FashionClientRow update_fashion_client(storage::Tx& tx, Deps& deps, const Actor& actor,
                                                const std::string& id,
                                                const FashionClientFields& in) {
  auto row = find_client(tx, actor, id);
  apply(row, in);
  row.updated_at = deps.clock.now_ms();
  tx.get<storage::FashionClientRepo>().update(row);
  return row;
}

FashionPage<storage::MeasurementRow> list_measurements(storage::Tx& tx, const Actor& actor,
                                                       const std::string& client_id,
                                                       const PageRequest& page) {
  // Called for its failure alone: an unknown client gives kNotFound instead of an empty page.
  find_client(tx, actor, client_id);
  auto& repo = tx.get<storage::MeasurementRepo>();
  FashionPage<storage::MeasurementRow> out;
  out.meta = page_meta(repo.count(actor.business_id, client_id), page);
  out.rows = repo.list(actor.business_id, client_id, page.offset(), page.limit);
  return out;
}

storage::MeasurementRow create_measurement(storage::Tx& tx, Deps& deps, const Actor& actor,
                                           const std::string& client_id,
                                           const MeasurementFields& in) {
  // new_measurement does not check the client, so an unknown one has to be refused here, before a
  // record is stored under its id.
  find_client(tx, actor, client_id);
  return new_measurement(tx, deps, actor, client_id, in);
}

storage::MeasurementRow update_measurement(storage::Tx& tx, Deps& deps, const Actor& actor,
                                           const std::string& id, const MeasurementFields& in) {
  auto row = tx.get<storage::MeasurementRepo>().find(actor.business_id, id);
  if (!row) fail(ErrorKind::kNotFound, "Measurement record not found.");
  // The client is not among the fields, so a record stays with the client it was created for.
  apply(*row, in, deps);
  row->updated_at = deps.clock.now_ms();
  tx.get<storage::MeasurementRepo>().update(*row);
  return *row;
}

FashionPage<OrderView> list_orders(storage::Tx& tx, const Actor& actor,
                                   const std::optional<std::string>& status,
                                   const PageRequest& page) {
  auto& repo = tx.get<storage::TailoringOrderRepo>();
  FashionPage<OrderView> out;
  out.meta = page_meta(repo.count(actor.business_id, status), page);
  // Remembers the clients already read for this page, so ten orders of two clients cost two client
  // lookups, not ten.
  std::map<std::string, storage::FashionClientRow> clients;
  for (auto& o : repo.list(actor.business_id, status, page.offset(), page.limit)) {
    auto known = clients.find(o.client_id);
    if (known == clients.end()) {
      // Copied before the order is moved away, since the key is still needed afterwards. For the
      // same reason the map takes its copy of the client before v moves into the rows.
      std::string client_id = o.client_id;
      OrderView v = order_view(tx, actor, std::move(o));
      clients.emplace(client_id, v.client);
      out.rows.push_back(std::move(v));
    } else {
      out.rows.push_back({std::move(o), known->second});
    }
  }
  return out;
}

OrderView create_order(storage::Tx& tx, Deps& deps, const Actor& actor, const NewOrder& in) {
  auto client = find_client(tx, actor, in.client_id);
  // A deposit equal to the total is accepted, as an order paid in full at the start.
  if (in.deposit > in.total) {
    fail(ErrorKind::kInvalid, "The deposit (" + naira_text(in.deposit) +
                                  ") cannot be more than the order's total (" +
                                  naira_text(in.total) + ").");
  }
  storage::TailoringOrderRow row;
  row.id = new_id();
  row.business_id = actor.business_id;
  // The sequence is asked for per business, and order_no is only its text form, so the two are set
  // together.
  row.order_seq = tx.get<storage::TailoringOrderRepo>().next_order_seq(actor.business_id);
  row.order_no = order_text(row.order_seq);
  row.client_id = client.id;
  row.description = in.description;
  row.status = order_statuses().front();
  row.total_kobo = in.total.value;
  row.deposit_kobo = in.deposit.value;
  row.due_date = in.due_date;
  row.created_at = row.updated_at = deps.clock.now_ms();
  tx.get<storage::TailoringOrderRepo>().insert(row);
  return {row, client};
}

OrderView move_order(storage::Tx& tx, Deps& deps, const Actor& actor, const std::string& id,
                     const std::string& status) {
  auto row = tx.get<storage::TailoringOrderRepo>().find(actor.business_id, id);
  if (!row) fail(ErrorKind::kNotFound, "Order not found.");
  // Answered before the stage check, which would refuse a step of zero, and without touching
  // updated_at.
  if (row->status == status) return order_view(tx, actor, *row);
  const auto& keys = order_statuses();
  const auto& labels = status_labels();
  auto index = [&](const std::string& s) {
    return static_cast<size_t>(std::find(keys.begin(), keys.end(), s) - keys.begin());
  };
  size_t from = index(row->status);
  size_t to = index(status);
  size_t last = keys.size() - 1;
  // Written as to + 1 and not from - 1 because the indexes are unsigned and from may be 0. From
  // cutting, index 2, a move to 3 or 1 passes and a move to 4 is refused.
  if (to != from + 1 && to + 1 != from) {
    std::string message =
        "An order moves one stage at a time: from " + labels.at(from) + " it can go";
    // From Cutting the message ends "to Sewing or back to Measurement taken". The first stage
    // offers only the way on and the last only the way back, which also keeps these lookups inside
    // the list.
    if (from < last) message += " to " + labels.at(from + 1);
    if (from > 0) {
      message += std::string(from < last ? " or" : "") + " back to " + labels.at(from - 1);
    }
    fail(ErrorKind::kConflict, message + ".");
  }
  row->status = status;
  row->updated_at = deps.clock.now_ms();
  tx.get<storage::TailoringOrderRepo>().update_status(*row);
  return order_view(tx, actor, *row);
}

}  // namespace mv::domain
