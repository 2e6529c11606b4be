// Query-string and header values shared by every route family.
#pragma once

#include <optional>
#include <string>

#include "domain/paging.h"

namespace mv::validation {

// `page`/`limit` from the query; none when neither was given. A missing one of
// the two takes its default (page 1, limit 20).
std::optional<domain::PageRequest> page_request(const std::optional<std::string>& page,
                                                const std::optional<std::string>& limit);

// An id in a path or query: 1 to 64 letters, digits, '-' or '_'. Anything else
// cannot name a record, and is answered like an unknown id (404).
bool plausible_id(const std::string& id);

// The Idempotency-Key header: 1 to 255 visible ASCII characters.
std::optional<std::string> idempotency_key(const std::optional<std::string>& header);

}  // namespace mv::validation
