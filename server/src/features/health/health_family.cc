#include "features/health/health_family.h"

namespace mv::features {

namespace {
// The family keeps no tables.
void add_no_repos(storage::sqlite::SqliteEngine&) {}
}  // namespace

Family health_family() {
  return {"health", http::add_health_routes, add_no_repos, nullptr, nullptr, nullptr};
}

}  // namespace mv::features
