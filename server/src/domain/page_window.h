// Which rows a page reads, from whichever end of its list is nearer. A page
// past the middle of a long list is read backwards from the list's end, so a
// last page costs what a first page does instead of stepping over every row
// before it.
#pragma once

#include <algorithm>
#include <cstdint>

namespace mv::domain {

struct PageWindow {
  int64_t skip = 0;       // rows passed over from the end the page is read from
  int64_t take = 0;       // rows read; negative for "every row"
  bool from_end = false;  // true: read in reverse order, then turned back
};

// `total` is the number of rows the list holds, counted in the same
// transaction as the read.
inline PageWindow page_window(int64_t total, int64_t offset, int64_t limit) {
  if (limit < 0 || offset >= total || offset <= total - offset - limit) {
    return {offset, limit, false};
  }
  int64_t end = std::min(offset + limit, total);
  return {total - end, end - offset, true};
}

}  // namespace mv::domain
