// The JSON of audit entries.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "features/audit/audit_repo.h"

namespace mv::http {

nlohmann::json audit_entries_json(const std::vector<storage::AuditListRow>& rows);

}  // namespace mv::http
