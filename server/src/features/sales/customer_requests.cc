/*
 * Reads customer bodies and query parameters into the values the domain and storage layers take.
 * Body members go through Fields, which is finished with done() once they have all been read. The
 * query readers check raw strings themselves and throw DomainError of kind kInvalid; the filter
 * and period readers gather their problems first, so one reply can name them all.
 */
#include "features/sales/customer_requests.h"

#include <charconv>

#include "domain/errors.h"
#include "features/sales/sale_repo.h"
#include "features/sales/sales.h"
#include "validation/fields.h"

namespace mv::validation {
namespace {

using domain::DomainError;
using domain::ErrorKind;

const std::vector<std::string> kStatuses = {"ACTIVE", "INACTIVE", "ARCHIVED"};

// A parameter sent without a value, as in ?search=, counts as not sent.
std::optional<std::string> non_empty(const std::optional<std::string>& v) {
  if (!v || v->empty()) return std::nullopt;
  return v;
}

}  // namespace

domain::CustomerFields read_customer(const nlohmann::json& body, bool creating) {
  Fields f(body);
  domain::CustomerFields in;
  if (creating) {
    in.name = f.text("name", 200);
  } else {
    // An update may leave the name out, but the flag asks for a non-empty text when it is sent.
    // Members left out stay unset, and the domain then keeps the stored value.
    in.name = f.opt_text("name", 200, /*non_empty=*/true);
  }
  in.phone = f.opt_text("phone", 50);
  in.email = f.opt_email("email");
  in.address = f.opt_text("address", 300);
  in.city = f.opt_text("city", 100);
  in.state = f.opt_text("state", 100);
  // Notes come from a text area: line breaks are kept.
  in.notes = f.opt_raw("notes", 2000);
  in.status = f.opt_one_of("status", kStatuses);
  f.done();
  return in;
}

storage::CustomerFilter read_customer_filter(const std::optional<std::string>& search,
                                             const std::optional<std::string>& status) {
  storage::CustomerFilter f;
  f.search = non_empty(search);
  f.status = non_empty(status);
  std::vector<std::string> problems;
  if (f.search && f.search->size() > 100)
    problems.push_back("search must be at most 100 characters");
  if (f.status) {
    bool known = false;
    // The comparison is exact, so "active" is refused while "ACTIVE" passes.
    for (const auto& s : kStatuses) known = known || s == *f.status;
    if (!known) problems.push_back("status must be one of: ACTIVE, INACTIVE, ARCHIVED");
  }
  if (!problems.empty()) throw DomainError(ErrorKind::kInvalid, problems);
  return f;
}

domain::Period read_period(const std::optional<std::string>& start_date,
                           const std::optional<std::string>& end_date) {
  domain::Period p;
  std::vector<std::string> problems;
  if (auto s = non_empty(start_date)) {
    p.from_ms = domain::day_start_ms(*s);
    if (!p.from_ms) problems.push_back("startDate must be a date (YYYY-MM-DD)");
  }
  if (auto e = non_empty(end_date)) {
    auto ms = domain::day_start_ms(*e);
    if (!ms) problems.push_back("endDate must be a date (YYYY-MM-DD)");
    // The period's end is exclusive, so one day in milliseconds is added to take in the whole end
    // day. With the same startDate and endDate the period covers exactly 24 hours.
    if (ms) p.to_ms = *ms + 86400000;
  }
  if (!problems.empty()) throw DomainError(ErrorKind::kInvalid, problems);
  return p;
}

int64_t read_top_limit(const std::optional<std::string>& limit) {
  if (!limit) return 5;
  int64_t v = 0;
  auto [end, ec] = std::from_chars(limit->data(), limit->data() + limit->size(), v);
  // from_chars stops at the first character that is not a digit, so "10x" parses as 10 but leaves
  // end short and is refused. An empty text, a leading space or plus sign, and a number too large
  // for 64 bits are refused as well, as are 0 and 51.
  if (ec != std::errc() || end != limit->data() + limit->size() || v < 1 || v > 50) {
    throw DomainError(ErrorKind::kInvalid, "limit must be a whole number from 1 to 50");
  }
  return v;
}

}  // namespace mv::validation
