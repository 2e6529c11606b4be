/*
 * Turns sale, debt, customer and sold-item rows into the JSON of the replies. The rows arrive
 * fully loaded, so nothing here queries storage; amounts stay in integer kobo and quantities in
 * quarters until they are written out. A sale passes through sale_json, which builds its lines and
 * nests its debt, and sales_json repeats that for a list, beside which add_sale_figures puts its
 * statistics. The sold-items reply skips the JSON tree and appends text directly.
 */
#include "features/sales/sale_views.h"

#include "domain/money.h"
#include "features/inventory/inventory_views.h"
#include "features/sales/sale_repo.h"
#include "http/views.h"

namespace mv::http {
namespace {

using nlohmann::json;

// Four quarters make one unit, so 6 quarters read as 1.5.
double units(int64_t quarters) { return domain::quantity_of(domain::Quarters{quarters}); }

json stat_json(const storage::SaleStatRow& s) {
  return {{"count", s.count},
          {"totalAmount", naira(s.total_kobo)},
          {"remainingAmount", naira(s.remaining_kobo)}};
}

// The line total is worked out here, not stored: price times quantity, less one discount for the
// whole line. 6 quarters at 20000 kobo come to 30000; a discount of 1000 leaves 29000. The order
// discount is not spread over lines.
json line_json(const storage::SaleLineRow& l) {
  json out = {
      {"itemId", l.item_id},
      {"name", l.name},
      {"quantity", units(l.quantity_q)},
      {"packageType", l.package_type},
      {"sellingPrice", naira(l.selling_kobo)},
      {"discount", naira(l.discount_kobo)},
      {"total",
       naira(domain::price_of(domain::Quarters{l.quantity_q}, domain::Kobo{l.selling_kobo}).value -
             l.discount_kobo)}};
  // Readers meet three shapes: an object when the name is known, the bare stored value when only
  // that is, and no key when both are empty.
  if (!l.category_name.empty()) {
    out["category"] = {{"_id", l.category}, {"name", l.category_name}};
  } else if (!l.category.empty()) {
    out["category"] = l.category;
  }
  return out;
}

}  // namespace

// paidAmount comes from the debt row, not from adding up the history. store_sale opens a debt with
// the checkout payment already in paid_kobo and adds no entry for it itself, so the entries can
// sum to less. Absent optional fields are sent as null, but an empty note is left out.
json debt_json(const storage::DebtRow& d, const std::vector<storage::DebtEntryRow>& history) {
  json entries = json::array();
  for (const auto& e : history) {
    json entry = {{"_id", e.id},
                  {"type", e.kind},
                  {"amount", naira(e.amount_kobo)},
                  {"date", e.date},
                  {"recordedByName", e.recorded_by_name},
                  {"createdAt", iso_time(e.created_at)}};
    if (!e.note.empty()) entry["note"] = e.note;
    entries.push_back(entry);
  }
  json out = {{"_id", d.id},
              {"type", d.type},
              {"partyName", d.party_name},
              {"partyPhone", d.party_phone},
              {"amount", naira(d.amount_kobo)},
              {"paidAmount", naira(d.paid_kobo)},
              {"remainingAmount", naira(d.remaining_kobo)},
              {"status", d.status},
              {"dateIncurred", d.date_incurred},
              {"dueDate", d.due_date ? json(*d.due_date) : json(nullptr)},
              {"saleId", d.sale_id ? json(*d.sale_id) : json(nullptr)},
              {"customerId", d.customer_id ? json(*d.customer_id) : json(nullptr)},
              {"history", entries},
              {"createdAt", iso_time(d.created_at)},
              {"updatedAt", iso_time(d.updated_at)}};
  if (!d.note.empty()) out["note"] = d.note;
  return out;
}

json sale_json(const domain::SaleView& v) {
  const storage::SaleRow& s = v.sale;
  json items = json::array();
  for (const auto& l : s.lines) items.push_back(line_json(l));
  // What is still owed follows the debt's repayments once there is a debt.
  int64_t balance = v.debt ? v.debt->remaining_kobo : s.balance_kobo;
  // subtotal is before discounts and totalAmount after both kinds: 1000 with 50 off lines and 100
  // off the order gives totalDiscount 150 and totalAmount 850. amountPaid is read from the sale
  // row while balanceAmount may come from the debt, so the two need not add up to the total.
  json out = {{"_id", s.id},
              {"invoiceNo", s.invoice_no},
              {"createdAt", iso_time(s.created_at)},
              {"date", iso_time(s.created_at)},
              {"items", items},
              {"subtotal", naira(s.subtotal_kobo)},
              {"totalAmount", naira(s.total_kobo)},
              {"globalDiscount", naira(s.global_discount_kobo)},
              {"totalDiscount", naira(s.line_discount_kobo + s.global_discount_kobo)},
              {"paymentMethod", s.payment_method},
              {"isSplitPayment", s.is_split},
              {"splitPayment", s.is_split ? json{{"cash", naira(s.split_cash_kobo)},
                                                 {"bank", naira(s.split_bank_kobo)}}
                                          : json(nullptr)},
              {"amountPaid", naira(s.amount_paid_kobo)},
              {"balanceAmount", naira(balance)},
              {"customerId", s.customer_id ? json(*s.customer_id) : json(nullptr)},
              {"customerName", s.customer_name},
              {"customerPhone", s.customer_phone},
              {"customerEmail", s.customer_email},
              {"customerType", s.customer_type},
              {"status", s.status},
              {"businessId", s.business_id}};
  // A loaded debt is nested whole; a sale whose debt was not found keeps the bare id; a sale
  // without one gets null.
  out["debtId"] =
      v.debt ? debt_json(*v.debt, v.debt_history) : (s.debt_id ? json(*s.debt_id) : json(nullptr));
  // Without a name the id is sent as a plain string and salesperson is omitted, so readers must
  // accept both forms.
  if (v.cashier_name) {
    out["cashierId"] = {{"_id", s.cashier_id}, {"name", *v.cashier_name}};
    out["salesperson"] = *v.cashier_name;
  } else {
    out["cashierId"] = s.cashier_id;
  }
  if (v.branch) {
    const auto& b = *v.branch;
    out["branchId"] = {{"_id", b.id},           {"branchName", b.branch_name},
                       {"name", b.branch_name}, {"location", b.location},
                       {"address", b.address},  {"phone", b.phone},
                       {"email", b.email}};
  } else {
    out["branchId"] = s.branch_id;
  }
  return out;
}

json sales_json(const std::vector<domain::SaleView>& rows) {
  // Starting from an explicit array makes an empty page serialize as [] instead of null.
  json out = json::array();
  for (const auto& v : rows) out.push_back(sale_json(v));
  return out;
}

// Adds keys to the caller's object and leaves its others alone. answer must be an object or null,
// since string keys on any other JSON type throw.
void add_sale_figures(json& answer, const storage::SaleFigures& f) {
  answer["todayRevenue"] = naira(f.today_revenue_kobo);
  answer["todayCashRevenue"] = naira(f.today_cash_kobo);
  answer["todayBankRevenue"] = naira(f.today_bank_kobo);
  answer["todayTransactions"] = f.today_count;
  answer["todayPartialRemaining"] = naira(f.today_partial_remaining_kobo);
  answer["todayDebtorAmount"] = naira(f.today_debt_remaining_kobo);
  // sale_figures starts the week six days before today's UTC midnight, so it spans seven days
  // including today.
  answer["debtorStats"] = {{"today", stat_json(f.debt_today)},
                           {"weekly", stat_json(f.debt_week)},
                           {"overall", stat_json(f.debt_overall)}};
  answer["partialStats"] = {{"today", stat_json(f.partial_today)},
                            {"weekly", stat_json(f.partial_week)},
                            {"overall", stat_json(f.partial_overall)}};
}

// Empty fields are sent as empty strings, unlike a debt's note.
json customer_json(const storage::CustomerRow& c) {
  return {{"_id", c.id},
          {"name", c.name},
          {"phone", c.phone},
          {"email", c.email},
          {"address", c.address},
          {"city", c.city},
          {"state", c.state},
          {"notes", c.notes},
          {"status", c.status},
          {"businessId", c.business_id},
          {"createdAt", iso_time(c.created_at)},
          {"updatedAt", iso_time(c.updated_at)}};
}

HttpResponse sold_items_reply(const domain::SoldItems& sold) {
  std::string out;
  // Only a size estimate to save reallocations: 100 items reserve 18200 bytes, and longer text
  // still grows the string.
  out.reserve(200 + sold.items.size() * 180);
  out += "{\"summary\":{\"itemsCount\":";
  out += std::to_string(sold.items.size());
  out += ",\"totalQuantitySold\":";
  append_pieces(out, sold.quantity_q);
  out += ",\"totalSalesAmount\":";
  append_naira(out, sold.amount_kobo);
  out += ",\"totalProfit\":";
  append_naira(out, sold.profit_kobo);
  out += "},\"items\":[";
  for (size_t i = 0; i < sold.items.size(); ++i) {
    const auto& r = sold.items[i];
    // JSON allows no trailing comma, so the separator goes before each item except the first; no
    // items leaves [].
    if (i > 0) out += ',';
    out += "{\"_id\":";
    append_json_string(out, r.item_id);
    out += ",\"name\":";
    append_json_string(out, r.name);
    out += ",\"category\":";
    append_json_string(out, r.category);
    out += ",\"sellingPrice\":";
    append_naira(out, r.selling_kobo);
    out += ",\"quantitySold\":";
    append_pieces(out, r.quantity_q);
    out += ",\"sumAmount\":";
    append_naira(out, r.amount_kobo);
    out += ",\"sumProfit\":";
    append_naira(out, r.profit_kobo);
    out += '}';
  }
  out += "]}";
  HttpResponse reply;
  reply.body = std::move(out);
  return reply;
}

}  // namespace mv::http
