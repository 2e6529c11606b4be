/*
 * Maps HTTP calls on debts to the domain functions in debts.h and turns what they return into
 * JSON. Bodies, filters and paging are read before the transaction opens, so malformed input never
 * reaches the domain. New ids are also drawn outside the write lambda, which lets a rerun store
 * under the same id. The route rule asks only for a signed-in member; the right to a particular
 * debt is checked inside the transaction, where its type is known.
 */
#include "domain/crypto.h"
#include "features/sales/debt_requests.h"
#include "features/sales/debts.h"
#include "features/sales/sale_family.h"
#include "features/sales/sale_views.h"
#include "http/router.h"
#include "http/views.h"
#include "storage/store.h"
#include "validation/query.h"

namespace mv::http {
namespace {

using domain::Rule;
using nlohmann::json;

// Which kinds of debt a member may work on is decided per debt (debts.h):
// receivables take a debtors permission, payables a creditors one.
const Rule kDebts = Rule::signed_in();

HttpResponse debt_reply(const domain::DebtView& v) { return ok(debt_json(v.debt, v.history)); }

}  // namespace

void add_debt_routes(Router& r) {
  r.add("GET", "/debts", kDebts, [](RequestContext& ctx) {
    // Without a usable page request the default PageRequest applies, so the list is paged either
    // way.
    auto page = validation::page_request(ctx.query("page"), ctx.query("limit"))
                    .value_or(domain::PageRequest{});
    auto filter =
        validation::read_debt_filter(ctx.query("type"), ctx.query("status"), ctx.query("search"));
    // Rows carry an empty history, since list_debts loads no entries.
    return ctx.read([&](storage::Tx& tx) {
      auto p = domain::list_debts(tx, ctx.actor(), filter, page);
      json rows = json::array();
      for (const auto& d : p.rows) rows.push_back(debt_json(d, {}));
      return page_reply(rows, p.meta);
    });
  });

  r.add("GET", "/debts/:id", kDebts, [](RequestContext& ctx) {
    return ctx.read([&](storage::Tx& tx) {
      return debt_reply(domain::get_debt(tx, ctx.actor(), ctx.param("id")));
    });
  });

  r.add("POST", "/debts", kDebts, [](RequestContext& ctx) {
    auto in = validation::read_new_debt(ctx.body());
    const std::string id = domain::new_id();
    return ctx.write([&](storage::Tx& tx) {
      auto v = domain::create_debt(tx, ctx.deps(), ctx.actor(), id, in);
      return created(debt_json(v.debt, v.history), "Debt recorded.");
    });
  });

  // With 5000 kobo owed and 2000 paid, repaying 3000 makes the debt PAID; 3001 is refused.
  r.add("PATCH", "/debts/:id/repay", kDebts, [](RequestContext& ctx) {
    auto in = validation::read_debt_entry(ctx.body());
    const std::string entry_id = domain::new_id();
    return ctx.write([&](storage::Tx& tx) {
      return debt_reply(
          domain::repay_debt(tx, ctx.deps(), ctx.actor(), ctx.param("id"), entry_id, in));
    });
  });

  // Can reopen a settled debt: 5000 paid of 5000, plus 1000, becomes PARTIALLY_PAID.
  r.add("PATCH", "/debts/:id/add-debt", kDebts, [](RequestContext& ctx) {
    auto in = validation::read_debt_entry(ctx.body());
    const std::string entry_id = domain::new_id();
    return ctx.write([&](storage::Tx& tx) {
      return debt_reply(
          domain::add_to_debt(tx, ctx.deps(), ctx.actor(), ctx.param("id"), entry_id, in));
    });
  });

  r.add("DELETE", "/debts/:id", kDebts, [](RequestContext& ctx) {
    return ctx.write([&](storage::Tx& tx) {
      domain::remove_debt(tx, ctx.deps(), ctx.actor(), ctx.param("id"));
      return ok_message("Debt deleted.");
    });
  });
}

}  // namespace mv::http
