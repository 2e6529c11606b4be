/*
 * Turns stored fashion rows into the JSON the interface reads and wraps that JSON in an HTTP
 * response. Each row writer gives the id under both `_id` and `id`, money through naira() and
 * times through iso_time(). A route passes a writer's result to fashion_reply, which dumps it to
 * text. Nothing here reads the store or keeps state.
 */
#include "features/fashion/fashion_views.h"

#include "domain/money.h"
#include "http/views.h"

namespace mv::http {

using nlohmann::ordered_json;

namespace {

// Stock is held as a whole count of quarters, so 10 reads as 2.5.
double units(int64_t quarters) { return domain::quantity_of(domain::Quarters{quarters}); }

}  // namespace

ordered_json fashion_item_json(const storage::FashionItemRow& r) {
  return {{"_id", r.id},
          {"id", r.id},
          {"name", r.name},
          {"category", r.category},
          {"unit", r.unit},
          {"quantity", units(r.quantity_q)},
          {"buyingPrice", naira(r.buying_kobo)},
          {"sellingPrice", naira(r.selling_kobo)},
          {"status", r.status},
          {"createdAt", iso_time(r.created_at)},
          {"updatedAt", iso_time(r.updated_at)}};
}

ordered_json fashion_client_json(const storage::FashionClientRow& r) {
  return {{"_id", r.id},
          {"id", r.id},
          {"name", r.name},
          {"phone", r.phone},
          {"email", r.email},
          {"createdAt", iso_time(r.created_at)},
          {"updatedAt", iso_time(r.updated_at)}};
}

// Parsing runs with exceptions off, so broken text gives a discarded value instead of throwing.
ordered_json measurement_json(const storage::MeasurementRow& r) {
  // Stored by this service as an object; anything else reads as no values.
  ordered_json values = ordered_json::parse(r.values_json, nullptr, false);
  // A discarded value is not an object either, so bad text and a bare array both end as {}.
  if (!values.is_object()) values = ordered_json::object();
  return {{"_id", r.id},
          {"id", r.id},
          {"customerId", r.client_id},
          {"name", r.name},
          {"unit", r.unit},
          {"takenOn", r.taken_on},
          {"values", values},
          {"createdAt", iso_time(r.created_at)},
          {"updatedAt", iso_time(r.updated_at)}};
}

// `customerId` carries a small client object, not a bare id. The balance is worked out in kobo
// before conversion: 500000 less 200000 leaves 300000. An order with no due date gets an explicit
// null.
ordered_json order_json(const domain::OrderView& v) {
  const auto& o = v.order;
  return {{"_id", o.id},
          {"id", o.id},
          {"orderNumber", o.order_no},
          {"customerId",
           {{"_id", v.client.id},
            {"id", v.client.id},
            {"name", v.client.name},
            {"phone", v.client.phone},
            {"email", v.client.email}}},
          {"customerName", v.client.name},
          {"description", o.description},
          {"status", o.status},
          {"totalAmount", naira(o.total_kobo)},
          {"deposit", naira(o.deposit_kobo)},
          {"balance", naira(o.total_kobo - o.deposit_kobo)},
          {"dueDate", o.due_date ? ordered_json(*o.due_date) : ordered_json(nullptr)},
          {"createdAt", iso_time(o.created_at)},
          {"updatedAt", iso_time(o.updated_at)}};
}

HttpResponse fashion_reply(int status, const ordered_json& data, const std::string& message) {
  ordered_json body = {{"data", data}};
  // An empty message leaves the key out altogether.
  if (!message.empty()) body["message"] = message;
  HttpResponse out;
  out.status = status;
  // The replace handler swaps invalid UTF-8 for U+FFFD; the default handler would throw on such a
  // name.
  out.body = body.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
  return out;
}

}  // namespace mv::http
