/*
 * Registers the list, read, create, edit and remove endpoints of expenses, all under one rule.
 * Query and body are parsed before the transaction is opened; the domain function then runs inside
 * ctx.read or ctx.write, and its result is shaped into the reply there.
 */
#include "domain/crypto.h"
#include "features/expenses/expense_family.h"
#include "features/expenses/expense_requests.h"
#include "features/expenses/expense_views.h"
#include "features/expenses/expenses.h"
#include "http/router.h"
#include "http/views.h"
#include "storage/store.h"
#include "validation/query.h"

namespace mv::http {
namespace {

// Whoever may open the expenses page records, edits and removes expenses on it.
const domain::Rule kExpenses = domain::Rule::any_of({"view_expenses", "manage_expenses"});

}  // namespace

void add_expense_routes(Router& r) {
  r.add("GET", "/expenses", kExpenses, [](RequestContext& ctx) {
    // When page_request gives nothing, the default PageRequest applies.
    auto page = validation::page_request(ctx.query("page"), ctx.query("limit"))
                    .value_or(domain::PageRequest{});
    auto filter = validation::read_expense_filter(ctx.query("search"), ctx.query("category"));
    return ctx.read([&](storage::Tx& tx) {
      auto p = domain::list_expenses(tx, ctx.actor(), filter, page);
      return page_reply(expenses_json(p.rows), p.meta);
    });
  });

  r.add("GET", "/expenses/:id", kExpenses, [](RequestContext& ctx) {
    return ctx.read([&](storage::Tx& tx) {
      return ok(expense_json(domain::get_expense(tx, ctx.actor(), ctx.param("id"))));
    });
  });

  r.add("POST", "/expenses", kExpenses, [](RequestContext& ctx) {
    auto in = validation::read_expense(ctx.body(), /*creating=*/true);
    // Made outside the lambda, so that each run of the write stores the same id.
    const std::string id = domain::new_id();
    // The lambda refers to `in` and `id` in this handler's frame, so it has to be finished before
    // the handler returns.
    return ctx.write([&](storage::Tx& tx) {
      return created(expense_json(domain::create_expense(tx, ctx.deps(), ctx.actor(), id, in)),
                     "Expense recorded.");
    });
  });

  r.add("PATCH", "/expenses/:id", kExpenses, [](RequestContext& ctx) {
    // With `creating` false a body may hold just a title, and the other stored values stay.
    auto in = validation::read_expense(ctx.body(), /*creating=*/false);
    return ctx.write([&](storage::Tx& tx) {
      return ok(
          expense_json(domain::update_expense(tx, ctx.deps(), ctx.actor(), ctx.param("id"), in)));
    });
  });

  // Unlike the removal of a document, an id that names no expense ends in "Expense not found."
  r.add("DELETE", "/expenses/:id", kExpenses, [](RequestContext& ctx) {
    return ctx.write([&](storage::Tx& tx) {
      domain::remove_expense(tx, ctx.deps(), ctx.actor(), ctx.param("id"));
      return ok_message("Expense deleted.");
    });
  });
}

}  // namespace mv::http
