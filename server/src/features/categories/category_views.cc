/*
 * Turns a category row into the JSON sent to the interface, with times passed through iso_time;
 * the business id is left out.
 */
#include "features/categories/category_views.h"

#include "features/categories/category_repo.h"
#include "http/views.h"

namespace mv::http {

using nlohmann::json;

json category_json(const storage::CategoryRow& c) {
  return {{"_id", c.id},
          {"name", c.name},
          {"description", c.description},
          {"isActive", c.is_active},
          {"createdAt", iso_time(c.created_at)},
          {"updatedAt", iso_time(c.updated_at)}};
}

}  // namespace mv::http
