#include "features/health/health_family.h"
#include "http/reply.h"
#include "http/router.h"

namespace mv::http {

void add_health_routes(Router& r) {
  // Tills ask this every few seconds while they wait for the service, before
  // anyone has signed in: it touches no database and says nothing about any
  // business, so it is safe to answer anyone.
  r.add("GET", "/health", domain::Rule::open(), [](RequestContext&) {
    return json_reply(200, {{"status", "ok"}});
  });
}

}  // namespace mv::http
