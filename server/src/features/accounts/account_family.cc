/*
 * Bundles the accounts routes with the repositories and migrations of both storage engines into
 * one Family value.
 */
#include "features/accounts/account_family.h"

namespace mv::features {

Family accounts_family() {
  return {"accounts",
          http::add_account_routes,
          storage::sqlite::add_account_repos,
          storage::sqlite::account_migrations,
          storage::postgres::add_account_repos,
          storage::postgres::account_migrations};
}

}  // namespace mv::features
