/*
 * Turns request bodies and query strings for stock, sales, clients, measurements and orders into
 * checked domain values. A body reader wraps the JSON in a `Fields`, which gathers problems while
 * reading goes on, so one answer can name several of them; `done()` ends the reading and throws a
 * `DomainError` when there are any. The public body readers therefore call it last, before their
 * result is returned. Nested objects get a `Fields` of their own, whose messages are passed up to
 * the outer one. The query readers have no `Fields` and raise their problems themselves.
 */
#include "features/fashion/fashion_requests.h"

#include <algorithm>
#include <charconv>

#include "domain/errors.h"
#include "features/sales/sales.h"
#include "validation/fields.h"

namespace mv::validation {
namespace {

using domain::DomainError;
using domain::ErrorKind;
using nlohmann::json;
using nlohmann::ordered_json;

// A sale of a million yards at a hundred million naira a yard still sums in
// 64 bits of kobo; the domain bounds what a line and a sale may come to.
constexpr int64_t kMaxQuantityQ = int64_t{1000000} * 4;
// In kobo, so 10,000,000,000. The dearest line is then 1,000,000 x 10^10 = 10^16 kobo, and 500
// such lines make 5 x 10^18, under the 64-bit limit of about 9.22 x 10^18. Raising this, the
// quantity or the number of lines calls for the same sum again.
constexpr int64_t kMaxUnitKobo = int64_t{100000000} * 100;
constexpr size_t kMaxSaleLines = 500;
constexpr size_t kMaxMeasurements = 60;
// The limits on a name's length and on a value are also written out as 60 and 500 in the messages
// of read_values, so they have to change together.
constexpr size_t kMaxMeasurementKey = 60;
constexpr double kMaxMeasurement = 500;

// read_item_filter spells the same two words out itself, so a new status has to be added there
// too.
const std::vector<std::string> kItemStatuses = {"active", "archived"};
// read_fashion_sale looks for "partial" by its text, so renaming that entry would stop part
// payments from being counted.
const std::vector<std::string> kPaymentMethods = {"cash", "transfer", "card", "partial", "debt"};

// The whole text must be one number that fits 64 bits: "12" gives 12, while "", "12a", " 12" and
// "+12" give none. "-3" does parse, so callers check the lower bound themselves.
std::optional<int64_t> whole(const std::string& s) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// An amount from `min_kobo` to `max_kobo`; none when absent or wrong.
std::optional<domain::Kobo> amount(Fields& f, const char* name, int64_t min_kobo,
                                   int64_t max_kobo) {
  auto k = f.opt_money(name);
  if (!k) return std::nullopt;
  if (k->value < min_kobo || k->value > max_kobo) {
    // The bounds are in kobo and the message in naira, hence the division: 10,000,000,000 is shown
    // as 100000000.
    f.problem(std::string(name) + " must be from " + std::to_string(min_kobo / 100) + " to " +
              std::to_string(max_kobo / 100));
    return std::nullopt;
  }
  return k;
}

// Absence is reported here, since amount() just returns none for it. After a problem the result is
// zero kobo, a filler that lets the remaining fields be read; done() throws before it can be used.
domain::Kobo required_amount(Fields& f, const char* name, int64_t min_kobo, int64_t max_kobo) {
  if (!f.has(name)) {
    f.problem(std::string(name) + " is required");
    return {};
  }
  return amount(f, name, min_kobo, max_kobo).value_or(domain::Kobo{});
}

// Bounds are in quarters, messages in whole units: 4,000,000 quarters is the 1000000 named below.
// Callers pass a `min_q` of 0 for stock, which may run out, or 1 for a sale, which must move
// something.
std::optional<domain::Quarters> quantity(Fields& f, const char* name, int64_t min_q) {
  auto q = f.opt_quantity(name);
  if (!q) return std::nullopt;
  if (q->value < min_q || q->value > kMaxQuantityQ) {
    f.problem(std::string(name) + (min_q > 0 ? " must be above 0" : " must be 0 or more") +
              " and at most 1000000");
    return std::nullopt;
  }
  return q;
}

// Serves both creating and changing an item. When creating, the missing fields are reported; when
// changing, an absent field stays empty in the result. Status is read for changes only.
domain::FashionItemFields read_item(const json& body, bool creating) {
  Fields f(body);
  domain::FashionItemFields in;
  if (creating) {
    in.name = f.text("name", 200);
    in.category = f.one_of("category", domain::fashion_categories());
    in.unit = f.text("unit", 20);
    // The readers used below for these three accept an absent field, so presence has to be checked
    // separately.
    if (!f.has("quantity")) f.problem("quantity is required");
    if (!f.has("buyingPrice")) f.problem("buyingPrice is required");
    if (!f.has("sellingPrice")) f.problem("sellingPrice is required");
  } else {
    in.name = f.opt_text("name", 200, true);
    in.category = f.opt_one_of("category", domain::fashion_categories());
    in.unit = f.opt_text("unit", 20, true);
    in.status = f.opt_one_of("status", kItemStatuses);
  }
  in.quantity = quantity(f, "quantity", 0);
  in.buying_price = amount(f, "buyingPrice", 0, kMaxUnitKobo);
  in.selling_price = amount(f, "sellingPrice", 0, kMaxUnitKobo);
  f.done();
  return in;
}

// Reads one sale line with its own `Fields` and adds its messages to `problems` instead of
// throwing, so the lines after it are still checked. A line with problems comes back partly
// filled, and is dropped when read_fashion_sale throws.
domain::FashionSaleLine read_line(const json& item, size_t index,
                                  std::vector<std::string>& problems) {
  std::string at = "items[" + std::to_string(index) + "]";
  domain::FashionSaleLine line;
  if (!item.is_object()) {
    problems.push_back(at + " must be an object");
    return line;
  }
  Fields f(item);
  line.item_id = f.text("inventoryId", 64);
  line.name = f.text("name", 200);
  // Category and unit are read for their checks alone; the results are not kept.
  f.one_of("category", domain::fashion_categories());
  f.text("unit", 20);
  if (!f.has("quantity")) f.problem("quantity is required");
  // The least is one quarter, so 0.25 passes and 0 does not.
  line.quantity = quantity(f, "quantity", 1).value_or(domain::Quarters{});
  line.buying_price = required_amount(f, "buyingPrice", 0, kMaxUnitKobo);
  line.selling_price = required_amount(f, "sellingPrice", 0, kMaxUnitKobo);
  line.discount = required_amount(f, "discount", 0, domain::kMaxSaleKobo);
  // Amount and profit may be below zero: an item bought at 5000 and sold at 4000 has a profit of
  // -1000.
  line.amount = required_amount(f, "amount", -domain::kMaxSaleKobo, domain::kMaxSaleKobo);
  line.profit = required_amount(f, "profit", -domain::kMaxSaleKobo, domain::kMaxSaleKobo);
  try {
    f.done();
  } catch (const DomainError& e) {
    // Names the line, counted from 0: a third line without a quantity gives "items[2].quantity is
    // required".
    const std::string prefix = at + ".";
    for (const auto& m : e.messages()) problems.push_back(prefix + m);
  }
  return line;
}

// "sleeve_length" → "Sleeve length": a measurement as a message names it.
std::string measurement_label(const std::string& key) {
  std::string out = key;
  for (char& ch : out) {
    if (ch == '_') ch = ' ';
  }
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z')
    out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}

// Tested byte by byte, so the length is in bytes and letters outside ASCII are refused.
bool plain_key(const std::string& key) {
  if (key.empty() || key.size() > kMaxMeasurementKey) return false;
  for (char ch : key) {
    bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
              ch == ' ' || ch == '_';
    if (!ok) return false;
  }
  return true;
}

// The values checked and written back as JSON text in the order sent; none
// (with the problems noted) when any is wrong.
std::optional<std::string> read_values(Fields& f, const ordered_json* values) {
  // No values is not a problem at this point: read_record has already reported them missing when
  // creating, and a change may leave them out.
  if (!values) return std::nullopt;
  if (!values->is_object()) {
    f.problem("values must be an object of measurement names and numbers");
    return std::nullopt;
  }
  if (values->empty()) {
    f.problem("Add at least one measurement.");
    return std::nullopt;
  }
  if (values->size() > kMaxMeasurements) {
    f.problem("A record holds at most " + std::to_string(kMaxMeasurements) + " measurements.");
    return std::nullopt;
  }
  bool good = true;
  for (const auto& [key, value] : values->items()) {
    // The name is checked first, and a bad one skips the value check, so the messages further down
    // quote only names that passed.
    if (!plain_key(key)) {
      f.problem("Measurement names are 1 to 60 letters, digits, spaces or underscores.");
      good = false;
      continue;
    }
    // A value that is no number becomes 0 here, because get<double>() throws on a string or an
    // object. The test below then reports it.
    double v = value.is_number() ? value.get<double>() : 0;
    if (!value.is_number() || !(v > 0)) {
      f.problem(measurement_label(key) + " must be a positive number.");
      good = false;
    } else if (v > kMaxMeasurement) {
      f.problem(measurement_label(key) + " must be at most 500.");
      good = false;
    }
  }
  if (!good) return std::nullopt;
  // ordered_json writes its keys in insertion order: waist sent before chest stays before it,
  // where plain json would sort chest first.
  return values->dump();
}

// A record's fields from `body`, its values from `ordered` (the same object).
domain::MeasurementFields read_record(Fields& f, const ordered_json& ordered, bool creating) {
  // `f` and `ordered` must come from the same object. Problems are only noted in `f`; the caller
  // has to call done() before using the record.
  domain::MeasurementFields in;
  if (creating) {
    in.name = f.text("name", 100);
    if (!f.has("unit")) f.problem("Unit must be in or cm.");
    if (!f.has("takenOn")) f.problem("takenOn is required");
    if (!f.has("values")) f.problem("values is required");
  } else {
    in.name = f.opt_text("name", 100, true);
  }
  if (auto unit = f.opt_text("unit", 10)) {
    if (*unit == "in" || *unit == "cm") {
      in.unit = unit;
    } else {
      f.problem("Unit must be in or cm.");
    }
  }
  if (auto day = f.opt_text("takenOn", 10)) {
    // day_start_ms serves only to test that the text is a real day; the text itself is kept.
    if (domain::day_start_ms(*day)) {
      in.taken_on = day;
    } else {
      f.problem("takenOn must be a day written YYYY-MM-DD");
    }
  }
  // The result is dropped, as the values are taken from `ordered`, which still has the order they
  // were sent in.
  f.opt_any("values");
  const ordered_json* values =
      ordered.is_object() && ordered.contains("values") ? &ordered.at("values") : nullptr;
  in.values_json = read_values(f, values);
  return in;
}

// Strips spaces only, not tabs or line breaks. Text that is empty or all spaces gives none, which
// the list queries take as no search.
std::optional<std::string> trimmed(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  auto first = text->find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  // For "  ada  " the first letter is at 2 and the last at 4, so the length is 4 - 2 + 1 = 3.
  return text->substr(first, text->find_last_not_of(' ') - first + 1);
}

// Only the name depends on the mode: it is required for a new client. As in read_record, done() is
// left to the caller.
domain::FashionClientFields read_client(Fields& f, bool creating) {
  domain::FashionClientFields in;
  in.name = creating ? f.text("name", 200) : f.opt_text("name", 200, true);
  in.phone = f.opt_text("phone", 40);
  in.email = f.opt_email("email");
  return in;
}

}  // namespace

// Problems with both values are gathered before throwing, so a request with a bad page and a bad
// limit hears of both.
domain::PageRequest read_fashion_page(const std::optional<std::string>& page,
                                      const std::optional<std::string>& limit) {
  domain::PageRequest r;
  r.limit = domain::kFashionPageLimit;
  std::vector<std::string> problems;
  if (page) {
    auto v = whole(*page);
    // The upper bound keeps a row offset worked out from page and limit small: 1,000,000,000 pages
    // of 500 rows is 5 x 10^11, far inside 64 bits.
    if (!v || *v < 1 || *v > 1000000000) {
      problems.emplace_back("page must be a whole number from 1");
    } else {
      r.page = *v;
    }
  }
  if (limit) {
    auto v = whole(*limit);
    if (!v || *v < 1 || *v > domain::kFashionMaxPageLimit) {
      problems.push_back("limit must be a whole number from 1 to " +
                         std::to_string(domain::kFashionMaxPageLimit));
    } else {
      r.limit = *v;
    }
  }
  if (!problems.empty()) throw DomainError(ErrorKind::kInvalid, problems);
  return r;
}

std::optional<std::string> read_fashion_search(const std::optional<std::string>& search) {
  return trimmed(search);
}

storage::FashionItemFilter read_item_filter(const std::optional<std::string>& search,
                                            const std::optional<std::string>& category,
                                            const std::optional<std::string>& status) {
  storage::FashionItemFilter f;
  f.search = trimmed(search);
  std::vector<std::string> problems;
  // An empty value, as in "category=", counts as no filter. The check uses the domain's list but
  // the message spells the categories out, so a new one needs adding to the text.
  if (category && !category->empty()) {
    const auto& keys = domain::fashion_categories();
    if (std::find(keys.begin(), keys.end(), *category) == keys.end()) {
      problems.emplace_back(
          "category must be one of: fabric, ready-wear, caps, shoes, perfumes, "
          "accessories, materials, other");
    } else {
      f.category = category;
    }
  }
  if (status && !status->empty()) {
    if (*status != "active" && *status != "archived") {
      problems.emplace_back("status must be active or archived");
    } else {
      f.status = status;
    }
  }
  if (!problems.empty()) throw DomainError(ErrorKind::kInvalid, problems);
  return f;
}

// Absent and empty both mean orders of every status. The names in the message are written by hand
// beside the domain's list and have to follow it.
std::optional<std::string> read_order_status_filter(const std::optional<std::string>& status) {
  if (!status || status->empty()) return std::nullopt;
  const auto& keys = domain::order_statuses();
  if (std::find(keys.begin(), keys.end(), *status) == keys.end()) {
    domain::fail(ErrorKind::kInvalid,
                 "status must be one of: order_received, measurement_taken, "
                 "cutting, sewing, finishing, ready_for_pickup, delivered");
  }
  return status;
}

domain::FashionItemFields read_new_fashion_item(const json& body) { return read_item(body, true); }

domain::FashionItemFields read_fashion_item_changes(const json& body) {
  return read_item(body, false);
}

// The line figures and totals are checked for range only; nothing here compares the totals with
// the lines.
domain::FashionSale read_fashion_sale(const json& body) {
  domain::FashionSale in;
  std::vector<std::string> line_problems;
  Fields f(body);
  if (const json* items = f.opt_any("items")) {
    if (!items->is_array() || items->empty()) {
      f.problem("items must be a non-empty list");
    } else if (items->size() > kMaxSaleLines) {
      // Too long a list is refused before any line is read, which bounds both the work and the
      // number of messages.
      f.problem("items must hold at most " + std::to_string(kMaxSaleLines) + " lines");
    } else {
      for (size_t i = 0; i < items->size(); ++i) {
        in.lines.push_back(read_line((*items)[i], i, line_problems));
      }
    }
  } else {
    f.problem("items is required");
  }
  // Lines were read through their own `Fields`, so their messages must be handed over for the
  // done() below to raise them.
  for (const auto& p : line_problems) f.problem(p);
  in.total_amount = required_amount(f, "totalAmount", 0, domain::kMaxSaleKobo);
  in.total_profit = required_amount(f, "totalProfit", -domain::kMaxSaleKobo, domain::kMaxSaleKobo);
  in.total_discount = required_amount(f, "totalDiscount", 0, domain::kMaxSaleKobo);
  in.payment_method = f.one_of("paymentMethod", kPaymentMethods);
  // Read (and checked) whatever the method; counted for part payments only.
  auto paid = amount(f, "amountPaid", 0, domain::kMaxSaleKobo);
  if (in.payment_method == "partial" && paid) in.amount_paid = *paid;
  f.done();
  return in;
}

NewClientBody read_new_fashion_client(const json& body, const ordered_json& ordered) {
  Fields f(body);
  NewClientBody out;
  out.client = read_client(f, true);
  // An explicit null is treated like an absent key: the client is made without a record.
  if (const json* m = f.opt_any("measurements"); m && !m->is_null()) {
    if (!m->is_object()) {
      f.problem("measurements must be an object");
    } else {
      Fields mf(*m);
      // Both parses come from one body, so a key found in `body` is also in `ordered` and at()
      // finds it.
      out.measurements = read_record(mf, ordered.at("measurements"), true);
      try {
        mf.done();
      } catch (const DomainError& e) {
        // The record's messages go up without a prefix, unlike those of sale lines.
        for (const auto& msg : e.messages()) f.problem(msg);
      }
    }
  }
  f.done();
  return out;
}

domain::FashionClientFields read_fashion_client_changes(const json& body) {
  Fields f(body);
  auto in = read_client(f, false);
  f.done();
  return in;
}

std::pair<std::string, domain::MeasurementFields> read_new_measurement(
    const json& body, const ordered_json& ordered) {
  Fields f(body);
  std::string client_id = f.text("customerId", 64);
  auto in = read_record(f, ordered, true);
  f.done();
  return {client_id, in};
}

// Every field may be absent, but values that are sent must form a full, valid set: an empty object
// is refused.
domain::MeasurementFields read_measurement_changes(const json& body, const ordered_json& ordered) {
  Fields f(body);
  auto in = read_record(f, ordered, false);
  f.done();
  return in;
}

domain::NewOrder read_new_order(const json& body) {
  Fields f(body);
  domain::NewOrder in;
  in.client_id = f.text("customerId", 64);
  in.description = f.text("description", 500);
  in.total = required_amount(f, "totalAmount", 0, domain::kMaxSaleKobo);
  in.deposit = required_amount(f, "deposit", 0, domain::kMaxSaleKobo);
  // A null or absent due date leaves the order without one. The string test comes first because
  // get<std::string>() throws on other types.
  if (const json* due = f.opt_any("dueDate"); due && !due->is_null()) {
    if (!due->is_string() || !domain::day_start_ms(due->get<std::string>())) {
      f.problem("dueDate must be a day written YYYY-MM-DD");
    } else {
      in.due_date = due->get<std::string>();
    }
  }
  f.done();
  return in;
}

// Checks only that the status is a known one; the order's present status is not looked at here.
std::string read_order_status(const json& body) {
  Fields f(body);
  std::string status = f.one_of("status", domain::order_statuses());
  f.done();
  return status;
}

}  // namespace mv::validation
