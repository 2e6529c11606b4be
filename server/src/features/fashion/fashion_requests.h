// The fashion module's bodies and queries. Measurement values are read from
// the body parsed with its keys kept in the order sent (`ordered`), so a
// record lists them as the tailor took them.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "features/fashion/fashion.h"

namespace mv::validation {

// `page` and `limit`, each optional: page 1, 200 rows, at most 500.
domain::PageRequest read_fashion_page(const std::optional<std::string>& page,
                                      const std::optional<std::string>& limit);
// A list's `search`: none when absent or blank, else trimmed.
std::optional<std::string> read_fashion_search(const std::optional<std::string>& search);
storage::FashionItemFilter read_item_filter(const std::optional<std::string>& search,
                                            const std::optional<std::string>& category,
                                            const std::optional<std::string>& status);
std::optional<std::string> read_order_status_filter(const std::optional<std::string>& status);

domain::FashionItemFields read_new_fashion_item(const nlohmann::json& body);
domain::FashionItemFields read_fashion_item_changes(const nlohmann::json& body);
domain::FashionSale read_fashion_sale(const nlohmann::json& body);

struct NewClientBody {
  domain::FashionClientFields client;
  std::optional<domain::MeasurementFields> measurements;
};
NewClientBody read_new_fashion_client(const nlohmann::json& body,
                                      const nlohmann::ordered_json& ordered);
domain::FashionClientFields read_fashion_client_changes(const nlohmann::json& body);

// The client's id and the record.
std::pair<std::string, domain::MeasurementFields> read_new_measurement(
    const nlohmann::json& body, const nlohmann::ordered_json& ordered);
domain::MeasurementFields read_measurement_changes(const nlohmann::json& body,
                                                   const nlohmann::ordered_json& ordered);

domain::NewOrder read_new_order(const nlohmann::json& body);
std::string read_order_status(const nlohmann::json& body);

}  // namespace mv::validation
