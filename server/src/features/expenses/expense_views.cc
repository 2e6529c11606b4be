/*
 * Shapes expenses into JSON, singly or as an array in the order of the rows, with amounts passed
 * through naira() and times through iso_time().
 */
#include "features/expenses/expense_views.h"

#include "domain/money.h"
#include "features/expenses/expense_repo.h"
#include "http/views.h"

namespace mv::http {

using nlohmann::json;

json expense_json(const storage::ExpenseRow& e) {
  // branchId has two forms: an object with _id and branchName when the read supplied the name,
  // otherwise the bare id.
  json branch = e.branch_name ? json{{"_id", e.branch_id}, {"branchName", *e.branch_name}}
                              : json(e.branch_id);
  // createdBy follows the same pattern, with the user's name or only the id.
  json by = e.created_by_name ? json{{"_id", e.created_by}, {"name", *e.created_by_name}}
                              : json(e.created_by);
  return {{"_id", e.id},
          {"title", e.title},
          {"description", e.description},
          {"category", e.category},
          {"amount", naira(e.amount_kobo)},
          {"date", e.date},
          {"branchId", branch},
          {"createdBy", by},
          {"createdAt", iso_time(e.created_at)},
          {"updatedAt", iso_time(e.updated_at)}};
}

json expenses_json(const std::vector<storage::ExpenseRow>& rows) {
  json out = json::array();
  for (const auto& e : rows) out.push_back(expense_json(e));
  return out;
}

}  // namespace mv::http
