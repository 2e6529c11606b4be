// Paged lists: what a client asks for and the meta every paged answer carries.
#pragma once

#include <cstdint>

namespace mv::domain {

struct PageRequest {
  int64_t page = 1;    // from 1
  int64_t limit = 20;  // rows per page, 1..kMaxLimit
  static constexpr int64_t kMaxLimit = 100;
  int64_t offset() const { return (page - 1) * limit; }
};

struct PageMeta {
  int64_t total = 0;
  int64_t page = 1;
  int64_t last_page = 1;  // never below 1, also for an empty list
  int64_t limit = 20;
};

PageMeta page_meta(int64_t total, const PageRequest& request);

}  // namespace mv::domain
