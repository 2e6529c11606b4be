#include "features/business/business.h"
#include "features/business/business_family.h"
#include "features/business/business_requests.h"
#include "features/business/business_views.h"
#include "http/router.h"
#include "storage/store.h"

namespace mv::http {

void add_business_routes(Router& r) {
  // The profile is the body itself (no `data` envelope): the settings page
  // reads the body directly, and the envelope rule falls back to the body.
  r.add("GET", "/business/profile", domain::Rule::signed_in(), [](RequestContext& ctx) {
    return ctx.read([&](storage::Tx& tx) {
      return json_reply(200, profile_json(domain::business_profile(tx, ctx.actor())));
    });
  });

  r.add("PATCH", "/business/update-profile", domain::Rule::owner(), [](RequestContext& ctx) {
    auto in = validation::read_branding_changes(ctx.body());
    return ctx.write([&](storage::Tx& tx) {
      auto p = domain::update_branding(tx, ctx.actor(), in);
      return json_reply(
          200,
          {{"success", true}, {"message", "Business profile updated."}, {"data", profile_json(p)}});
    });
  });
}

}  // namespace mv::http
