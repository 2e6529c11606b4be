/*
 * Shapes stored documents into JSON, one object for each row and in the order given.
 */
#include "features/documents/document_views.h"

#include "domain/money.h"
#include "features/documents/document_repo.h"
#include "http/views.h"

namespace mv::http {

using nlohmann::json;

json document_json(const storage::DocumentRow& d) {
  json out = {{"_id", d.doc_id},    {"id", d.doc_id},
              {"client", d.client}, {"amount", naira(d.amount_kobo)},
              {"date", d.date},     {"status", d.status}};
  // An invoice carries "due", any other kind "validity", never both.
  if (d.kind == "invoice") {
    out["due"] = d.due;
  } else {
    out["validity"] = d.validity;
  }
  // The desktop's stamp wins; the service's own time stands in when none was stored.
  out["createdAt"] = d.client_created_at.value_or(iso_time(d.created_at));
  return out;
}

json documents_json(const std::vector<storage::DocumentRow>& rows) {
  json out = json::array();
  for (const auto& d : rows) out.push_back(document_json(d));
  return out;
}

}  // namespace mv::http
