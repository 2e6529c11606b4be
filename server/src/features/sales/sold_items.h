// Which items sold over a span of Lagos calendar days, how many pieces, for
// how much and at what profit. A line's amount is its price × quantity less
// its own discount; its profit is that amount less the buying cost the line
// carried when it was sold, so later price changes never alter past profit.
// An order-wide discount belongs to no one item and is left out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/deps.h"
#include "domain/rights.h"
#include "storage/store.h"

namespace mv::domain {

struct SoldItem {
  std::string item_id;
  std::string name;
  std::string category;  // name text, "" when none
  int64_t selling_kobo = 0;
  int64_t quantity_q = 0;  // pieces, in quarters
  int64_t amount_kobo = 0;
  int64_t profit_kobo = 0;
};

struct SoldItems {
  std::vector<SoldItem> items;  // largest amount first, then by name
  int64_t quantity_q = 0;
  int64_t amount_kobo = 0;
  int64_t profit_kobo = 0;
};

// `start_day`/`end_day`: YYYY-MM-DD Lagos days, inclusive; either may be
// left out (open). kInvalid for a day that is not a real date or an end
// before the start; a branch of another business is kNotFound.
SoldItems sold_items(storage::Tx& tx, const Actor& actor,
                     const std::optional<std::string>& branch_id,
                     const std::optional<std::string>& start_day,
                     const std::optional<std::string>& end_day);

}  // namespace mv::domain
