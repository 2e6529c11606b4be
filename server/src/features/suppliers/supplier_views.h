// Suppliers as the interface reads them.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "features/suppliers/supplier_repo.h"

namespace mv::http {

nlohmann::json supplier_json(const storage::SupplierRow& s);
nlohmann::json suppliers_json(const std::vector<storage::SupplierRow>& rows);

}  // namespace mv::http
