/*
 * Shapes supplier rows as JSON for the replies. A list is built from the single-supplier form, so
 * both carry the same fields; the business id is left out.
 */
#include "features/suppliers/supplier_views.h"

#include "features/suppliers/supplier_repo.h"
#include "http/views.h"

namespace mv::http {

using nlohmann::json;

json supplier_json(const storage::SupplierRow& s) {
  return {{"_id", s.id},
          {"name", s.name},
          {"contactPerson", s.contact_person},
          {"phone", s.phone},
          {"email", s.email},
          {"address", s.address},
          {"category", s.category},
          {"createdAt", iso_time(s.created_at)},
          {"updatedAt", iso_time(s.updated_at)}};
}

json suppliers_json(const std::vector<storage::SupplierRow>& rows) {
  // Made an array up front so that no suppliers gives [] and not null.
  json out = json::array();
  for (const auto& s : rows) out.push_back(supplier_json(s));
  return out;
}

}  // namespace mv::http
