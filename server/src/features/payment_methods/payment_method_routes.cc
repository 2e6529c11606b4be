/*
 * Maps the payment method endpoints onto the domain calls and turns the returned rows into JSON
 * replies. Bodies are checked before ctx.write is entered, so a refused body never reaches the
 * storage callback. Within the callback one Tx serves the whole domain call, which may issue
 * several statements that belong together.
 */
#include "features/payment_methods/payment_method_family.h"
#include "features/payment_methods/payment_method_requests.h"
#include "features/payment_methods/payment_method_views.h"
#include "features/payment_methods/payment_methods.h"
#include "http/router.h"
#include "storage/store.h"

namespace mv::http {

using domain::Rule;

// Payment methods are business settings: owners and super admins only.
void add_payment_method_routes(Router& r) {
  r.add("GET", "/business-payment-methods", Rule::owner(), [](RequestContext& ctx) {
    return ctx.read([&](storage::Tx& tx) {
      return ok(payment_methods_json(domain::list_payment_methods(tx, ctx.actor())));
    });
  });

  r.add("POST", "/business-payment-methods", Rule::owner(), [](RequestContext& ctx) {
    auto in = validation::read_new_payment_method(ctx.body());
    return ctx.write([&](storage::Tx& tx) {
      return created(
          payment_method_json(domain::add_payment_method(tx, ctx.deps().clock, ctx.actor(), in)),
          "Payment method added.");
    });
  });

  r.add("PATCH", "/business-payment-methods/:id", Rule::owner(), [](RequestContext& ctx) {
    // The reader returns nothing: getting past it means the body asked for the one permitted
    // change, so the handler needs only the id from the path.
    validation::read_payment_method_change(ctx.body());
    return ctx.write([&](storage::Tx& tx) {
      return ok(payment_method_json(
          domain::make_default_payment_method(tx, ctx.actor(), ctx.param("id"))));
    });
  });

  r.add("DELETE", "/business-payment-methods/:id", Rule::owner(), [](RequestContext& ctx) {
    return ctx.write([&](storage::Tx& tx) {
      domain::remove_payment_method(tx, ctx.actor(), ctx.param("id"));
      return ok_message("Payment method removed.");
    });
  });
}

}  // namespace mv::http
