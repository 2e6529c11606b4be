#include "features/business/business.h"
#include "features/business/business_family.h"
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
}

}  // namespace mv::http
