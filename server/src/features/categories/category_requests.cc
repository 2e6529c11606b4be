/*
 * Turns a category request's body and search text into the values the domain functions take.
 */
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

std::optional<std::string> read_category_search(const std::optional<std::string>& search) {
  if (!search) return std::nullopt;
  auto first = search->find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  // For "  tea cup " first is 2 and the last non-space is 8, so 8 - 2 + 1 = 7 characters remain:
  // "tea cup".
  return search->substr(first, search->find_last_not_of(' ') - first + 1);
}

}  // namespace mv::validation
