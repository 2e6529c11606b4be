// Supplier bodies and the list's search.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "features/suppliers/suppliers.h"

namespace mv::validation {

// Create: `name` required, the other five text fields optional (empty allowed).
domain::SupplierFields read_new_supplier(const nlohmann::json& body);
// Update (PATCH): every field optional; a `name` that is sent must not be empty.
domain::SupplierFields read_supplier_changes(const nlohmann::json& body);
// The list's `search`: none when absent or blank.
std::optional<std::string> read_supplier_search(const std::optional<std::string>& search);

}  // namespace mv::validation
