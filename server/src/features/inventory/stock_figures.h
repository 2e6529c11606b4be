// The expiry watch and the stock value. Days are local days in Africa/Lagos
// (UTC+1 all year): an item expiring today has 0 days left until Lagos
// midnight. The windows are cumulative, counted from today: expired is a date
// before today, "1w" today to 7 days on, "2w" to 14, "1m" to 30, "2m" to 60
// and "3m" to 90, each end included.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/deps.h"
#include "domain/paging.h"
#include "domain/rights.h"
#include "features/inventory/inventory_repo.h"
#include "features/inventory/stock_figures_repo.h"
#include "storage/store.h"

namespace mv::domain {

struct ExpiryQuery {
  std::optional<std::string> branch_id;
  std::optional<std::string> category;
  std::optional<std::string> search;
  std::optional<std::string> range;  // expired | 1w | 2w | 1m | 2m | 3m; none: every dated item
};

struct ExpiryPage {
  std::vector<storage::InventoryItemRow> rows;
  PageMeta meta;
};

struct StockValue {
  std::vector<storage::StockRow> items;
  std::vector<int64_t> value_kobo;  // per item: its quantity at its buying price
  int64_t quantity_q = 0;
  int64_t total_kobo = 0;  // at most the largest 64-bit value
};

// The branch a figure covers: a branch of another business (or none) is
// kNotFound; staff tied to a branch get their own (another is kForbidden).
std::optional<std::string> stock_branch(storage::Tx& tx, const Actor& actor,
                                        const std::optional<std::string>& asked);

// kInvalid for a range other than the six named.
ExpiryPage expiry_list(storage::Tx& tx, Deps& deps, const Actor& actor, const ExpiryQuery& query,
                       const PageRequest& page);
storage::ExpiryCounts expiry_summary(storage::Tx& tx, Deps& deps, const Actor& actor,
                                     const std::optional<std::string>& branch_id);
StockValue stock_value(storage::Tx& tx, const Actor& actor,
                       const std::optional<std::string>& branch_id);

}  // namespace mv::domain
