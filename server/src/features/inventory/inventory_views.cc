#include "features/inventory/inventory_views.h"

#include "domain/money.h"
#include "features/inventory/inventory.h"
#include "features/inventory/inventory_repo.h"
#include "http/views.h"

namespace mv::http {
namespace {

using nlohmann::json;

const char* const kPackageKeys[storage::kPackageCount] = {"Carton", "Roll", "Pack", "Box"};

double pieces(int64_t quarters) { return domain::quantity_of(domain::Quarters{quarters}); }
json nullable(const std::optional<std::string>& v) { return v ? json(*v) : json(nullptr); }

}  // namespace

json inventory_item_json(const storage::InventoryItemRow& r, int64_t now_ms) {
  json branch =
      r.branch_name
          ? json{{"_id", r.branch_id}, {"branchName", *r.branch_name}, {"name", *r.branch_name}}
          : json(r.branch_id);
  json category =
      r.category_name ? json{{"_id", r.category}, {"name", *r.category_name}} : json(r.category);
  auto days = domain::days_remaining(r.expiry_date, now_ms);
  json out = {{"_id", r.id},
              {"name", r.name},
              {"branchId", branch},
              {"category", category},
              {"size", r.size},
              {"barcode", nullable(r.barcode)},
              {"barcodeSource", nullable(r.barcode_source)},
              {"totalQuantity", pieces(r.total_quantity_q)}};
  for (int i = 0; i < storage::kPackageCount; ++i) {
    const auto& p = r.packages[i];
    std::string key = kPackageKeys[i];
    out["quantityIn" + key] = pieces(p.quantity_q);
    out["itemsPer" + key] = pieces(p.items_per_q);
    out["piecesPer" + key] = pieces(p.pieces_per_q);
    out["buyingPricePer" + key] = naira(p.buying_kobo);
    out["sellingPricePer" + key] = naira(p.selling_kobo);
  }
  out["quantityInPiece"] = pieces(r.piece_quantity_q);
  out["buyingPricePerPiece"] = naira(r.piece_buying_kobo);
  out["sellingPricePerPiece"] = naira(r.piece_selling_kobo);
  out["batchNumber"] = nullable(r.batch_number);
  out["expiryDate"] = nullable(r.expiry_date);
  out["daysRemaining"] = days ? json(*days) : json(nullptr);
  out["businessId"] = r.business_id;
  out["createdAt"] = iso_time(r.created_at);
  out["updatedAt"] = iso_time(r.updated_at);
  return out;
}

json inventory_items_json(const std::vector<storage::InventoryItemRow>& items, int64_t now_ms) {
  json out = json::array();
  for (const auto& i : items) out.push_back(inventory_item_json(i, now_ms));
  return out;
}

json stock_adjustment_json(const storage::StockAdjustmentRow& e) {
  json out = {{"_id", e.id},
              {"itemId", e.item_id},
              {"adjustmentType", e.adjustment_type},
              {"quantity", pieces(e.quantity_q)},
              {"previousQuantity", pieces(e.previous_q)},
              {"updatedQuantity", pieces(e.updated_q)},
              {"reason", e.reason},
              {"updatedBy", {{"_id", e.user_id}, {"name", e.user_name}}},
              {"createdAt", iso_time(e.created_at)}};
  if (!e.notes.empty()) out["notes"] = e.notes;
  return out;
}

}  // namespace mv::http
