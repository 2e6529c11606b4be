// Where a deep page of an inventory list starts. Stepping over every item
// before a page costs a step per item; each engine also counts the live items
// per block of consecutive `seq` numbers (`inventory_live_blocks`, kept by
// triggers), so a page finds the block its first row is in from those counts
// and steps over fewer than a block's worth of items inside it.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "domain/page_window.h"

namespace mv::storage {

// A block is `seq >> kBlockShift`; the schemas' triggers use the same shift.
constexpr int kBlockShift = 10;
constexpr int64_t kBlockSize = int64_t{1} << kBlockShift;

// Pages that skip fewer rows than this step over them directly.
inline bool starts_deep(const domain::PageWindow& window) { return window.skip >= kBlockSize; }

// The live items of one block.
struct BlockCount {
  int64_t block = 0;
  int64_t live = 0;
};

// A page read by `seq`: the range of `seq` it lies in, and how many rows of
// that range come before it in the order read.
struct SeqStart {
  int64_t low = std::numeric_limits<int64_t>::min();
  int64_t high = std::numeric_limits<int64_t>::max();
  int64_t skip = 0;
};

// `blocks` in the order the page is read: highest block first for a page
// read from the start (newest first), lowest first for one read from the end.
// None when the page lies past the list's end.
inline std::optional<SeqStart> seq_start(const std::vector<BlockCount>& blocks,
                                         const domain::PageWindow& window) {
  int64_t passed = 0;
  for (const BlockCount& b : blocks) {
    if (passed + b.live <= window.skip) {
      passed += b.live;
      continue;
    }
    SeqStart start;
    start.skip = window.skip - passed;
    const int64_t first = b.block << kBlockShift;
    if (window.from_end) {
      start.low = first;
    } else {
      start.high = first + kBlockSize - 1;
    }
    return start;
  }
  return std::nullopt;
}

}  // namespace mv::storage
