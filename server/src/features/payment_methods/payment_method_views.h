/*
 * Declares the JSON views of payment methods, one for a single row and one for a list.
 */
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "features/payment_methods/payment_method_repo.h"

namespace mv::http {

nlohmann::json payment_method_json(const storage::PaymentMethodRow& m);
nlohmann::json payment_methods_json(const std::vector<storage::PaymentMethodRow>& rows);

}  // namespace mv::http
