// The fashion module's records as the interface reads them. Written with the
// keys in a fixed order (ordered_json), so a measurement record's values read
// in the order they were taken.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "domain/paging.h"
#include "features/fashion/fashion.h"
#include "http/message.h"

namespace mv::http {

nlohmann::ordered_json fashion_item_json(const storage::FashionItemRow& r);
nlohmann::ordered_json fashion_client_json(const storage::FashionClientRow& r);
nlohmann::ordered_json measurement_json(const storage::MeasurementRow& r);
nlohmann::ordered_json order_json(const domain::OrderView& v);

// {data} with `status`, and `message` when one is given.
HttpResponse fashion_reply(int status, const nlohmann::ordered_json& data,
                           const std::string& message = "");
// {data, meta} of a page: each row written by `write`.
template <class Row, class Write>
HttpResponse fashion_page_reply(const domain::FashionPage<Row>& page, Write write) {
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const auto& r : page.rows) rows.push_back(write(r));
  nlohmann::ordered_json body = {{"data", rows},
                                 {"meta",
                                  {{"total", page.meta.total},
                                   {"page", page.meta.page},
                                   {"lastPage", page.meta.last_page},
                                   {"limit", page.meta.limit}}}};
  HttpResponse out;
  out.body = body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  return out;
}

}  // namespace mv::http
