// Invoice and estimate bodies as the desktop's document store sends them.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "features/documents/documents.h"
#include "storage/store.h"

namespace mv::validation {

domain::NewDocument read_document(const nlohmann::json& body, domain::DocumentKind kind);

}  // namespace mv::validation
