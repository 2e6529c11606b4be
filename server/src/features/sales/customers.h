// The business's customer directory. A customer with sales cannot be deleted
// (the sales would lose their customer); they are archived instead.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/deps.h"
#include "domain/money.h"
#include "domain/paging.h"
#include "domain/rights.h"
#include "features/sales/sale_repo.h"
#include "storage/store.h"

namespace mv::domain {

struct CustomerFields {
  std::optional<std::string> name;
  std::optional<std::string> phone;
  std::optional<std::string> email;
  std::optional<std::string> address;
  std::optional<std::string> city;
  std::optional<std::string> state;
  std::optional<std::string> notes;
  std::optional<std::string> status;
};

struct CustomerPage {
  std::vector<storage::CustomerRow> rows;
  PageMeta meta;
};

// A period of the customer detail: [from_ms, to_ms), either end open.
struct Period {
  std::optional<int64_t> from_ms;
  std::optional<int64_t> to_ms;
};

struct CustomerSummary {
  int64_t purchases = 0;
  Kobo spent;
  Kobo average;  // rounded half up to the kobo; 0 without purchases
  std::optional<int64_t> last_purchase_ms;
};

CustomerPage list_customers(storage::Tx& tx, const Actor& actor,
                            const storage::CustomerFilter& filter, const PageRequest& page);
storage::CustomerRow get_customer(storage::Tx& tx, const Actor& actor, const std::string& id);
// `in.name` is required (validation ensures it).
storage::CustomerRow create_customer(storage::Tx& tx, Deps& deps, const Actor& actor,
                                     const CustomerFields& in);
storage::CustomerRow update_customer(storage::Tx& tx, Deps& deps, const Actor& actor,
                                     const std::string& id, const CustomerFields& in);
storage::CustomerRow archive_customer(storage::Tx& tx, Deps& deps, const Actor& actor,
                                      const std::string& id);
// kConflict when the customer has sales.
void remove_customer(storage::Tx& tx, const Actor& actor, const std::string& id);

CustomerSummary customer_summary(storage::Tx& tx, const Actor& actor, const std::string& id,
                                 const Period& period);
std::vector<storage::TopProductRow> customer_top_products(storage::Tx& tx, const Actor& actor,
                                                          const std::string& id,
                                                          const Period& period, int64_t limit);

}  // namespace mv::domain
