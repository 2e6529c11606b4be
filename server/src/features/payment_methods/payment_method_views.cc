/*
 * Turns stored payment method rows into the JSON objects that clients receive.
 */
#include "features/payment_methods/payment_method_views.h"

#include "http/views.h"

namespace mv::http {

using nlohmann::json;

json payment_method_json(const storage::PaymentMethodRow& m) {
  // With exceptions off, unparsable text gives a discarded value, which is not an object; it and
  // valid non-objects such as [1] become {}.
  json fields = json::parse(m.fields_json, nullptr, /*allow_exceptions=*/false);
  if (!fields.is_object()) fields = json::object();
  return {{"_id", m.id},
          {"type", m.type},
          {"label", m.label},
          {"currency", m.currency},
          {"isDefault", m.is_default},
          {"fields", fields},
          {"createdAt", iso_time(m.created_at)}};
}

json payment_methods_json(const std::vector<storage::PaymentMethodRow>& rows) {
  json out = json::array();
  for (const auto& m : rows) out.push_back(payment_method_json(m));
  return out;
}

}  // namespace mv::http
