// Sales requests: the sale record sent by the checkout (or replayed from the
// offline queue) and the sales list query.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "features/sales/sale_repo.h"
#include "features/sales/sales.h"
#include "storage/store.h"

namespace mv::validation {

// Lines per sale; far beyond any cart, and small enough that every total
// stays exact in 64 bits.
inline constexpr size_t kMaxSaleLines = 500;

domain::NewSale read_sale(const nlohmann::json& body);

struct SalesQuery {
  std::optional<std::string> search;
  std::optional<std::string> branch_id;
  std::optional<std::string> category;
  std::optional<std::string> date;
  std::optional<std::string> start_date;
  std::optional<std::string> end_date;
  std::optional<std::string> month;
  std::optional<std::string> year;
};

// The filter of a sales list; dates are UTC days, an end day counts whole.
storage::SaleFilter read_sales_filter(const SalesQuery& q);

}  // namespace mv::validation
