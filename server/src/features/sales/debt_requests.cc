/*
 * Reads new debts, entries on a debt and the debt list's filter from client input. The two body
 * readers share the helpers for amounts and days, which note problems on the Fields object and
 * still return a value, so reading goes on and later members are checked too. The result is handed
 * back after done(). The filter reader works on plain strings and throws its collected problems
 * itself.
 */
#include "features/sales/debt_requests.h"

#include <vector>

#include "domain/errors.h"
#include "validation/fields.h"

namespace mv::validation {
namespace {

// These lists are repeated as text in the filter's messages, so a new value has to be added in
// both places.
const std::vector<std::string> kTypes = {domain::kReceivable, domain::kPayable};
const std::vector<std::string> kStatuses = {"UNPAID", "PARTIALLY_PAID", "PAID"};

std::optional<std::string> non_empty(const std::optional<std::string>& v) {
  if (!v || v->empty()) return std::nullopt;
  return v;
}

// Zero stands in when there is no amount to return. A missing amount is noted as a problem here,
// as is one that is zero, negative or above the limit, so 0 is never an accepted amount.
domain::Kobo read_amount(Fields& f) {
  auto amount = f.opt_money("amount");
  if (!f.has("amount")) {
    f.problem("amount is required");
  } else if (amount && (amount->value <= 0 || amount->value > domain::kMaxDebtKobo)) {
    f.problem("amount must be more than 0 and at most 10000000000");
  }
  return amount.value_or(domain::Kobo{0});
}

// Ten characters is the exact length of YYYY-MM-DD. An empty day is not checked as a date here, so
// it does not add a complaint about its format.
std::string read_day(Fields& f, const char* name) {
  std::string day = f.text(name, 10);
  if (!day.empty() && !is_iso_day(day))
    f.problem(std::string(name) + " must be a date (YYYY-MM-DD)");
  return day;
}

bool one_of(const std::string& v, const std::vector<std::string>& allowed) {
  for (const auto& a : allowed) {
    if (a == v) return true;
  }
  return false;
}

}  // namespace

domain::NewDebt read_new_debt(const nlohmann::json& body) {
  Fields f(body);
  domain::NewDebt in;
  in.type = f.one_of("type", kTypes);
  in.party_name = f.text("partyName", 200);
  in.party_phone = f.opt_text("partyPhone", 50).value_or("");
  in.amount = read_amount(f);
  in.date_incurred = read_day(f, "dateIncurred");
  // An empty due date is the form's "none".
  in.due_date = non_empty(f.opt_text("dueDate", 10));
  if (in.due_date && !is_iso_day(*in.due_date)) {
    // The chain adds at most one problem about the due date. ISO days sort as text in calendar
    // order, so "2024-02-28" < "2024-03-01" compares them correctly; that holds only for
    // well-formed days, hence the test of dateIncurred first. A due date equal to dateIncurred is
    // accepted.
    f.problem("dueDate must be a date (YYYY-MM-DD)");
  } else if (in.due_date && is_iso_day(in.date_incurred) && *in.due_date < in.date_incurred) {
    f.problem("dueDate must not be before dateIncurred");
  }
  in.note = f.opt_raw("note", 1000).value_or("");
  f.done();
  return in;
}

domain::DebtEntryFields read_debt_entry(const nlohmann::json& body) {
  Fields f(body);
  domain::DebtEntryFields in;
  in.amount = read_amount(f);
  in.date = read_day(f, "date");
  // A note left out becomes an empty text, so the domain does not have to tell the two apart.
  in.note = f.opt_raw("note", 1000).value_or("");
  f.done();
  return in;
}

// Empty parameters count as absent and set no filter. Type and status must match a listed value
// exactly, including case, and all problems found are reported in one error.
storage::DebtFilter read_debt_filter(const std::optional<std::string>& type,
                                     const std::optional<std::string>& status,
                                     const std::optional<std::string>& search) {
  storage::DebtFilter f;
  f.type = non_empty(type);
  f.status = non_empty(status);
  f.search = non_empty(search);
  std::vector<std::string> problems;
  if (f.type && !one_of(*f.type, kTypes))
    problems.emplace_back("type must be one of: RECEIVABLE, PAYABLE");
  if (f.status && !one_of(*f.status, kStatuses)) {
    problems.emplace_back("status must be one of: UNPAID, PARTIALLY_PAID, PAID");
  }
  if (f.search && f.search->size() > 100)
    problems.emplace_back("search must be at most 100 characters");
  if (!problems.empty()) throw domain::DomainError(domain::ErrorKind::kInvalid, problems);
  return f;
}

}  // namespace mv::validation
