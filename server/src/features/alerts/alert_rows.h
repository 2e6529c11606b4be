// How both storage engines read alert dismissals back. Only the SQL differs
// between engines (placeholders, how the later dismissal wins); the way the
// rows become a map exists once, here. `Query` is either engine's.
#pragma once

#include <cstdint>
#include <map>
#include <string>

// A column list as a macro so that each engine's query stays one string literal.
#define MV_ALERT_DISMISSAL_COLUMNS "alert_id, dismissed_at"

namespace mv::storage {

// Reads every row left of a query selecting MV_ALERT_DISMISSAL_COLUMNS into
// alert id -> when it was dismissed.
template <class Query>
std::map<std::string, int64_t> read_dismissals(Query& q) {
  std::map<std::string, int64_t> out;
  while (q.next()) out[q.text(0)] = q.int64(1);
  return out;
}

}  // namespace mv::storage
