#include "app/allocator.h"

#include <malloc.h>

namespace mv::app {

void keep_freed_memory_for_reuse() {
  constexpr int kMiB = 1024 * 1024;
  mallopt(M_ARENA_MAX, 2);
  // Blocks below this come from the arenas, where they are reused.
  mallopt(M_MMAP_THRESHOLD, 64 * kMiB);
  // Free memory at an arena's top is returned only beyond this much.
  mallopt(M_TRIM_THRESHOLD, 256 * kMiB);
}

}  // namespace mv::app
