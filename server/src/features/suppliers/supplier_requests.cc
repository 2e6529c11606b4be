/*
 * Reads supplier bodies and the list's search into the types the domain code works with. Create
 * and update share one reader and differ only in how they treat the name.
 */
#include "features/suppliers/supplier_requests.h"

#include "validation/fields.h"

namespace mv::validation {
namespace {

domain::SupplierFields read_supplier(const nlohmann::json& body, bool creating) {
  Fields f(body);
  domain::SupplierFields s;
  if (creating) {
    s.name = f.text("name", 200);
  } else {
    // An absent name stays unset, which an update takes as "keep the stored one".
    s.name = f.opt_text("name", 200, true);
  }
  s.contact_person = f.opt_text("contactPerson", 200);
  s.phone = f.opt_text("phone", 40);
  s.email = f.opt_email("email");
  s.address = f.opt_text("address", 500);
  s.category = f.opt_text("category", 100);
  f.done();
  return s;
}

}  // namespace

domain::SupplierFields read_new_supplier(const nlohmann::json& body) {
  return read_supplier(body, true);
}

domain::SupplierFields read_supplier_changes(const nlohmann::json& body) {
  return read_supplier(body, false);
}

std::optional<std::string> read_supplier_search(const std::optional<std::string>& search) {
  if (!search) return std::nullopt;
  auto first = search->find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  // Trims spaces only: "  ab " has first 2 and last 3, so 2 characters are kept, "ab".
  return search->substr(first, search->find_last_not_of(' ') - first + 1);
}

}  // namespace mv::validation
