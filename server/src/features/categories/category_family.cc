/*
 * Gathers the category routes and both engines' repositories into one Family, with null in the
 * migration slots.
 */
#include "features/categories/category_family.h"

namespace mv::features {

Family categories_family() {
  return {"categories",
          http::add_category_routes,
          storage::sqlite::add_category_repos,
          nullptr,
          storage::postgres::add_category_repos,
          nullptr};
}

}  // namespace mv::features
