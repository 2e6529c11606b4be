/*
 * Turns a sale's JSON body into a domain::NewSale and the sales list's query into a
 * storage::SaleFilter. Both readers gather problems as they go and throw them together as one
 * kInvalid error, so a client can mend several mistakes at once. In read_sale each object, the
 * body, a line or the split, has its own Fields, whose done() throws what it found; nested
 * messages are caught, prefixed with their place and passed up. Nothing here consults storage, so
 * whether an id exists is not checked.
 */
#include "features/sales/sale_requests.h"

#include <charconv>

#include "domain/errors.h"
#include "features/sales/sale_repo.h"
#include "validation/fields.h"

namespace mv::validation {
namespace {

using domain::DomainError;
using domain::ErrorKind;
using nlohmann::json;

constexpr int64_t kDayMs = 86400000;
// A million packages on one line, a hundred million naira a unit: a line's
// product stays far inside 64 bits of kobo (the domain bounds what the line
// and the sale may come to, see kMaxSaleKobo).
constexpr int64_t kMaxQuantityQ = int64_t{1000000} * 4;
// At both limits a line is 4,000,000 quarters times 10,000,000,000 kobo, or 4 x 10^16, against
// about 9.2 x 10^18 for int64_t.
constexpr int64_t kMaxUnitKobo = int64_t{100000000} * 100;
// Payments and discounts: up to what a whole sale may come to.
constexpr int64_t kMaxPaymentKobo = domain::kMaxSaleKobo;

const std::vector<std::string> kPackages = {"carton", "roll", "pack", "piece"};
const std::vector<std::string> kMethods = {"cash", "bank", "partial", "debt"};

// An amount from 0 to `max_kobo`.
domain::Kobo amount(Fields& f, const char* name, bool required, int64_t max_kobo) {
  auto k = f.opt_money(name);
  if (!k) {
    // A missing optional amount is not a problem and counts as zero.
    if (required && !f.has(name)) f.problem(std::string(name) + " is required");
    return {};
  }
  if (k->value < 0 || k->value > max_kobo) {
    // The limit is kept in kobo but told in naira: 10,000,000,000 reads as 100000000.
    f.problem(std::string(name) + " must be from 0 to " + std::to_string(max_kobo / 100));
    return {};
  }
  return *k;
}

domain::NewSaleLine read_line(const json& item, size_t index, std::vector<std::string>& problems) {
  std::string prefix = "items[" + std::to_string(index) + "].";
  domain::NewSaleLine line;
  if (!item.is_object()) {
    // Drops the prefix's trailing dot, giving "items[2] must be an object".
    problems.push_back(prefix.substr(0, prefix.size() - 1) + " must be an object");
    return line;
  }
  Fields f(item);
  line.item_id = f.text("itemId", 64);
  line.package_type = f.one_of("packageType", kPackages);
  auto q = f.opt_quantity("quantity");
  if (!f.has("quantity")) {
    // The value counts quarters: 1, a quarter of a package, is the least accepted, and 4,000,000
    // is the message's 1000000 packages.
    f.problem("quantity is required");
  } else if (q && (q->value <= 0 || q->value > kMaxQuantityQ)) {
    f.problem("quantity must be above 0 and at most 1000000");
  } else if (q) {
    line.quantity = *q;
  }
  line.selling_price = amount(f, "sellingPrice", /*required=*/true, kMaxUnitKobo);
  line.discount = amount(f, "discount", /*required=*/false, kMaxPaymentKobo);
  try {
    f.done();
  } catch (const DomainError& e) {
    // Caught here so that one bad line does not hide the problems of the next. On the third line
    // "quantity is required" becomes "items[2].quantity is required".
    for (const auto& m : e.messages()) problems.push_back(prefix + m);
  }
  return line;
}

// Empty text counts as not given, so a blank search sets no filter and a blank customerId names no
// customer.
std::optional<std::string> non_empty(const std::optional<std::string>& v) {
  if (!v || v->empty()) return std::nullopt;
  return v;
}

std::optional<int64_t> whole(const std::string& s) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops quietly at the first non-digit, so the end check is what refuses "12a". Empty
  // text, a leading plus and numbers beyond 64 bits set ec.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

domain::NewSale read_sale(const json& body) {
  domain::NewSale in;
  std::vector<std::string> line_problems;
  Fields f(body);
  if (!f.has("items")) {
    f.problem("items is required");
  }
  // Read through Fields so that the member counts as accepted.
  if (body.contains("items")) {
    const json& items = body.at("items");
    if (!items.is_array() || items.empty()) {
      f.problem("items must be a non-empty list");
    } else if (items.size() > kMaxSaleLines) {
      // Checked before the lines are read, so an overlong list yields one message, not several per
      // line.
      f.problem("items must hold at most " + std::to_string(kMaxSaleLines) + " lines");
    } else {
      for (size_t i = 0; i < items.size(); ++i) {
        in.lines.push_back(read_line(items[i], i, line_problems));
      }
    }
  }
  in.payment_method = f.one_of("paymentMethod", kMethods);
  in.is_split = f.opt_bool("isSplitPayment").value_or(false);
  if (body.contains("splitPayment")) {
    const json& split = body.at("splitPayment");
    if (split.is_null()) {
      // Sent as null by clients that always include it.
    } else if (!split.is_object()) {
      f.problem("splitPayment must be an object with cash and bank");
    } else {
      Fields s(split);
      in.split_cash = amount(s, "cash", /*required=*/true, kMaxPaymentKobo);
      in.split_bank = amount(s, "bank", /*required=*/true, kMaxPaymentKobo);
      try {
        s.done();
      } catch (const DomainError& e) {
        for (const auto& m : e.messages()) f.problem("splitPayment." + m);
      }
    }
  }
  if (in.is_split && !body.contains("splitPayment")) f.problem("splitPayment is required");
  // An empty method is let by, so a body without a payment method is not also told that it chose
  // the wrong one.
  if (in.is_split && in.payment_method != "bank" && !in.payment_method.empty()) {
    f.problem("a split payment is sent with paymentMethod bank");
  }
  // Assigned only when sent; otherwise the member keeps its default rather than taking the zero
  // amount() would return.
  if (f.has("amountPaid")) {
    in.amount_paid = amount(f, "amountPaid", /*required=*/false, kMaxPaymentKobo);
  }
  in.branch_id = f.text("branchId", 64);
  in.customer_id = non_empty(f.opt_text("customerId", 64));
  in.customer_name = f.opt_text("customerName", 200).value_or("");
  in.customer_phone = f.opt_text("customerPhone", 50).value_or("");
  in.customer_email = f.opt_text("customerEmail", 254).value_or("");
  in.global_discount = amount(f, "globalDiscount", /*required=*/false, kMaxPaymentKobo);
  in.customer_type = f.opt_text("customerType", 40).value_or("NORMAL");
  if (in.customer_type.empty()) in.customer_type = "NORMAL";
  in.save_as_customer = f.opt_bool("saveAsCustomer").value_or(false);
  if (auto sold_at = f.opt_text("soldAt", 40)) {
    in.sold_at_ms = domain::instant_ms(*sold_at);
    if (!in.sold_at_ms) f.problem("soldAt must be a time such as 2026-12-15T09:30:00.000Z");
  }
  // Must come before done(), which throws what f has gathered; problems added later would be lost.
  for (const auto& p : line_problems) f.problem(p);
  // `items` and `splitPayment` were read above, outside Fields.
  try {
    f.done();
  } catch (const DomainError& e) {
    std::vector<std::string> kept;
    for (const auto& m : e.messages()) {
      // These texts must match the wording Fields uses for unread members. If they drift apart, a
      // sound sale is refused for carrying items.
      if (m != "items is not an accepted field" && m != "splitPayment is not an accepted field") {
        kept.push_back(m);
      }
    }
    if (!kept.empty()) throw DomainError(ErrorKind::kInvalid, kept);
  }
  return in;
}

storage::SaleFilter read_sales_filter(const SalesQuery& q) {
  storage::SaleFilter f;
  std::vector<std::string> problems;
  f.search = non_empty(q.search);
  if (f.search && f.search->size() > 100)
    problems.push_back("search must be at most 100 characters");
  f.branch_id = non_empty(q.branch_id);
  f.category = non_empty(q.category);
  auto day = [&](const std::optional<std::string>& v, const char* name) -> std::optional<int64_t> {
    auto text = non_empty(v);
    if (!text) return std::nullopt;
    auto ms = domain::day_start_ms(*text);
    if (!ms) problems.push_back(std::string(name) + " must be a date (YYYY-MM-DD)");
    return ms;
  };
  if (auto d = day(q.date, "date")) {
    f.from_ms = *d;
    // The upper bound is exclusive, so adding a day takes in the whole of the date.
    f.to_ms = *d + kDayMs;
  }
  // Later choices override earlier ones, bound by bound: date 2025-03-10 with endDate 2025-03-12
  // covers the 10th to the 12th. A month with its year then replaces both bounds.
  if (auto s = day(q.start_date, "startDate")) f.from_ms = *s;
  if (auto e = day(q.end_date, "endDate")) f.to_ms = *e + kDayMs;
  auto month = non_empty(q.month);
  auto year = non_empty(q.year);
  // A month without a year, or a year without a month, is ignored without a message.
  if (month && year) {
    auto m = whole(*month);
    auto y = whole(*year);
    if (!m || *m < 1 || *m > 12) problems.push_back("month must be a whole number from 1 to 12");
    if (!y || *y < 1970 || *y > 9999) problems.push_back("year must be a year such as 2025");
    // Guards the dereferences of m and y below; an earlier problem skips this too, which is
    // harmless as the function then throws.
    if (problems.empty()) {
      char first[16], next[16];
      std::snprintf(first, sizeof first, "%04d-%02d-01", static_cast<int>(*y),
                    static_cast<int>(*m));
      // December rolls into the next year: month 12 of 2025 ends before 2026-01-01.
      int ny = static_cast<int>(*m == 12 ? *y + 1 : *y);
      int nm = static_cast<int>(*m == 12 ? 1 : *m + 1);
      std::snprintf(next, sizeof next, "%04d-%02d-01", ny, nm);
      f.from_ms = domain::day_start_ms(first);
      f.to_ms = domain::day_start_ms(next);
    }
  }
  if (!problems.empty()) throw DomainError(ErrorKind::kInvalid, problems);
  return f;
}

}  // namespace mv::validation
