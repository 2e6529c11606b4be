/*
 * Bundles the payment methods' HTTP routes with the repositories and migrations of both storage
 * engines, in the order Family takes them.
 */
#include "features/payment_methods/payment_method_family.h"

namespace mv::features {

Family payment_methods_family() {
  return {"payment_methods",
          http::add_payment_method_routes,
          storage::sqlite::add_payment_method_repos,
          storage::sqlite::payment_method_migrations,
          storage::postgres::add_payment_method_repos,
          storage::postgres::payment_method_migrations};
}

}  // namespace mv::features
