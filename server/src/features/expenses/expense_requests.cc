/*
 * Reads what the expense endpoints receive: a JSON body to create or edit, and the search and
 * category of the list. One function serves both kinds of body, with `creating` deciding which
 * members must be there. Body problems are gathered on a Fields object, while an overlong search
 * throws at once.
 */
#include "features/expenses/expense_requests.h"

#include <iterator>
#include <vector>

#include "domain/errors.h"
#include "features/expenses/expense_repo.h"
#include "validation/fields.h"

namespace mv::validation {
namespace {

// An empty query parameter counts as absent, so "search=" lists everything instead of filtering by
// empty text.
std::optional<std::string> non_empty(const std::optional<std::string>& v) {
  if (!v || v->empty()) return std::nullopt;
  return v;
}

// One expense may come to at most ten billion naira, so that a day's totals
// stay far inside 64 bits.
constexpr int64_t kMaxExpenseKobo = int64_t{10'000'000'000} * 100;

}  // namespace

domain::ExpenseFields read_expense(const nlohmann::json& body, bool creating) {
  static const std::vector<std::string> categories(std::begin(domain::kExpenseCategories),
                                                   std::end(domain::kExpenseCategories));
  Fields f(body);
  domain::ExpenseFields in;
  in.title = creating ? f.text("title", 200) : f.opt_text("title", 200, /*non_empty=*/true);
  // A text area: line breaks are kept; empty clears it.
  in.description = f.opt_raw("description", 2000);
  in.category = creating ? std::optional(f.one_of("category", categories))
                         : f.opt_one_of("category", categories);
  in.amount = f.opt_money("amount");
  // The bound is in kobo, 10,000,000,000 * 100 = 1,000,000,000,000, while the message speaks of
  // naira. Absence is tested with has(), so an amount that was sent but gave no value is not also
  // called missing. An edit without one leaves it unset, and the stored amount stays.
  if (in.amount && (in.amount->value <= 0 || in.amount->value > kMaxExpenseKobo)) {
    f.problem("amount must be more than 0 and at most 10000000000");
  } else if (creating && !f.has("amount")) {
    f.problem("amount is required");
  }
  in.date = f.opt_text("date", 10, /*non_empty=*/creating);
  if (in.date && !is_iso_day(*in.date)) {
    f.problem("date must be a date (YYYY-MM-DD)");
  } else if (creating && !f.has("date")) {
    f.problem("date is required");
  }
  in.branch_id = creating ? std::optional(f.text("branchId", 64))
                          : f.opt_text("branchId", 64, /*non_empty=*/true);
  f.done();
  return in;
}

storage::ExpenseFilter read_expense_filter(const std::optional<std::string>& search,
                                           const std::optional<std::string>& category) {
  storage::ExpenseFilter filter;
  filter.search = non_empty(search);
  // The category is not compared with the known ones here; an unknown one goes on to the
  // repository as it is.
  filter.category = non_empty(category);
  if (filter.search && filter.search->size() > 100) {
    throw domain::DomainError(domain::ErrorKind::kInvalid, "search must be at most 100 characters");
  }
  return filter;
}

}  // namespace mv::validation
