#include "features/catalog/catalog_views.h"

#include "features/catalog/catalog_repo.h"
#include "http/views.h"

namespace mv::http {

using nlohmann::json;

json catalog_item_json(const storage::CatalogItemRow& item) {
  // Hundredths divided by 100 is the double nearest the decimal that was
  // sent, so 1999.99 goes back as 1999.99.
  return {{"_id", item.id},
          {"name", item.name},
          {"description", item.description},
          {"price", static_cast<double>(item.price_hundredths) / 100.0},
          {"type", item.type},
          {"unit", item.unit},
          {"currency", item.currency},
          {"createdAt", iso_time(item.created_at)},
          {"updatedAt", iso_time(item.updated_at)}};
}

json catalog_items_json(const std::vector<storage::CatalogItemRow>& rows) {
  json out = json::array();
  for (const auto& item : rows) out.push_back(catalog_item_json(item));
  return out;
}

}  // namespace mv::http
