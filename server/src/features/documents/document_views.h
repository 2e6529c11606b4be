// Invoices and estimates as the interface reads them.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "features/documents/document_repo.h"

namespace mv::http {

// The document as the desktop sent it: `id` (and `_id`) is its own number.
nlohmann::json document_json(const storage::DocumentRow& d);
nlohmann::json documents_json(const std::vector<storage::DocumentRow>& rows);

}  // namespace mv::http
