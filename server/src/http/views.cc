/*
 * Turns stored values into their response form: epoch milliseconds into UTC text, and kobo into
 * naira.
 */
#include "http/views.h"

#include <cstdio>
#include <ctime>

#include "domain/money.h"

namespace mv::http {

// 1500 gives 1970-01-01T00:00:01.500Z: the whole seconds fill the date and time, the remainder the
// milliseconds.
std::string iso_time(int64_t ms) {
  std::time_t t = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  char out[40];
  std::snprintf(out, sizeof out, "%s.%03dZ", buf, static_cast<int>(ms % 1000));
  return out;
}

double naira(int64_t kobo) { return domain::naira_of(domain::Kobo{kobo}); }

}  // namespace mv::http
