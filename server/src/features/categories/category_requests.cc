#include "features/categories/category_requests.h"

#include "validation/fields.h"

namespace mv::validation {

domain::CategoryFields read_category(const nlohmann::json& body) {
  Fields f(body);
  domain::CategoryFields c;
  c.name = f.text("name");
  c.description = f.opt_text("description", 2000);
  c.is_active = f.opt_bool("isActive");
  f.done();
  return c;
}

}  // namespace mv::validation
