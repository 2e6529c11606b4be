/*
 * Rounds the page count up: 41 rows at 20 give 60 / 20 = 3; limit must be above zero.
 */
#include "domain/paging.h"

#include <algorithm>

namespace mv::domain {

PageMeta page_meta(int64_t total, const PageRequest& r) {
  PageMeta m;
  m.total = total;
  m.page = r.page;
  m.limit = r.limit;
  m.last_page = std::max<int64_t>(1, (total + r.limit - 1) / r.limit);
  return m;
}

}  // namespace mv::domain
