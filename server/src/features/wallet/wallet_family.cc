/*
 * Gathers the wallet's routes and its SQLite and PostgreSQL repositories and migrations into one
 * Family value.
 */
#include "features/wallet/wallet_family.h"

namespace mv::http {
namespace {
void add_all_wallet_routes(Router& router) {
  add_wallet_routes(router);
  add_referral_routes(router);
  add_wallet_admin_routes(router);
}
}  // namespace
}  // namespace mv::http

namespace mv::features {

Family wallet_family() {
  // The values are matched by position, so their order must follow Family's fields.
  return {"wallet",
          http::add_all_wallet_routes,
          storage::sqlite::add_wallet_repos,
          storage::sqlite::wallet_migrations,
          storage::postgres::add_wallet_repos,
          storage::postgres::wallet_migrations};
}

}  // namespace mv::features
