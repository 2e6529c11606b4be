// What every record's view shares: times as ISO-8601 UTC, amounts in naira.
// Each family writes its records the way the interface reads them (wire names
// in lower camel case, ids as `_id`) in its own *_views files.
#pragma once

#include <cstdint>
#include <string>

#include "http/views.h"

namespace mv::http {

std::string iso_time(int64_t ms);
// Whole kobo as the JSON number of naira the interface reads (1050.3).
double naira(int64_t kobo);

}  // namespace mv::http
