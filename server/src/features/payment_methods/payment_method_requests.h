// Payment methods as a client sends them.
#pragma once

#include <nlohmann/json.hpp>

#include "features/payment_methods/payment_methods.h"

namespace mv::validation {

// {type, currency, isDefault, fields}: `fields` holds texts, only the members
// of the kind; a Nigerian account must match its bank's check digit.
domain::NewPaymentMethod read_new_payment_method(const nlohmann::json& body);
// The only change a method takes is {isDefault: true}.
void read_payment_method_change(const nlohmann::json& body);

}  // namespace mv::validation
