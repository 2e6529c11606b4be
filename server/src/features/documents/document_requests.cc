/*
 * Turns the JSON body of a new invoice or estimate into a NewDocument. Problems are noted on one
 * Fields object while reading goes on, and done() closes the reading once the last field has been
 * taken.
 */
#include "features/documents/document_requests.h"

#include "validation/fields.h"
#include "validation/query.h"

namespace mv::validation {
namespace {

const std::vector<std::string> kInvoiceStatuses = {"Pending", "Paid", "Overdue"};
const std::vector<std::string> kEstimateStatuses = {"Pending", "Approved", "Rejected"};

// A missing day gives one problem and returns early, so the format check adds no second one. The
// limit of 10 is the length of YYYY-MM-DD.
std::string day(Fields& f, const char* name) {
  if (!f.has(name)) {
    f.problem(std::string(name) + " is required");
    return {};
  }
  auto v = f.opt_raw(name, 10);
  if (v && !is_iso_day(*v)) f.problem(std::string(name) + " must be a date as YYYY-MM-DD");
  return v.value_or("");
}

}  // namespace

domain::NewDocument read_document(const nlohmann::json& body, domain::DocumentKind kind) {
  Fields f(body);
  domain::NewDocument in;
  in.kind = kind;
  // The number is also the path of the document's removal, so it must be one
  // a path can carry.
  in.number = f.raw("id", 64);
  if (!in.number.empty() && !plausible_id(in.number)) {
    f.problem("id may only hold letters, digits, '-' and '_'");
  }
  in.client = f.text("client", 200);
  auto amount = f.opt_money("amount");
  if (!f.has("amount")) f.problem("amount is required");
  // Zero passes here, unlike in an expense.
  if (amount && amount->value < 0) f.problem("amount must not be negative");
  in.amount = amount.value_or(domain::Kobo{});
  in.date = day(f, "date");
  // Only one of due and validity is filled, the other stays an empty string. The statuses differ
  // too: "Paid" fits an invoice only.
  if (kind == domain::DocumentKind::kInvoice) {
    in.due = day(f, "due");
    in.status = f.one_of("status", kInvoiceStatuses);
  } else {
    in.validity = f.text("validity", 100);
    in.status = f.one_of("status", kEstimateStatuses);
  }
  in.client_created_at = f.opt_text("createdAt", 40);
  f.done();
  return in;
}

}  // namespace mv::validation
