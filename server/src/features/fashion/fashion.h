// The fashion module: a shop's own stock of fabrics and ready-wear (kept apart
// from the general inventory and sold by the yard or the piece), its clients
// with their measurement records, and tailoring orders that move through the
// workshop one stage at a time. A fashion sale is stored as a general sale, so
// it shows wherever sales do.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/deps.h"
#include "domain/money.h"
#include "domain/paging.h"
#include "domain/rights.h"
#include "features/fashion/fashion_repo.h"
#include "features/sales/sales.h"
#include "storage/store.h"

namespace mv::domain {

// Lists of the module answer up to 200 rows a page unless asked, 500 at most.
inline constexpr int64_t kFashionPageLimit = 200;
inline constexpr int64_t kFashionMaxPageLimit = 500;

const std::vector<std::string>& fashion_categories();
// The stages of a tailoring order, in the order the workshop takes them.
const std::vector<std::string>& order_statuses();

// A create or update body; absent fields are kept on update.
struct FashionItemFields {
  std::optional<std::string> name;
  std::optional<std::string> category;
  std::optional<std::string> unit;
  std::optional<Quarters> quantity;
  std::optional<Kobo> buying_price;
  std::optional<Kobo> selling_price;
  std::optional<std::string> status;
};

template <class Row>
struct FashionPage {
  std::vector<Row> rows;
  PageMeta meta;
};

FashionPage<storage::FashionItemRow> list_fashion_items(storage::Tx& tx, const Actor& actor,
                                                        const storage::FashionItemFilter& filter,
                                                        const PageRequest& page);
storage::FashionItemRow create_fashion_item(storage::Tx& tx, Deps& deps, const Actor& actor,
                                            const FashionItemFields& in);
storage::FashionItemRow update_fashion_item(storage::Tx& tx, Deps& deps, const Actor& actor,
                                            const std::string& id, const FashionItemFields& in);

// One line of a fashion sale as the checkout sends it: its own working-out of
// the amount and profit, which the service checks to the kobo.
struct FashionSaleLine {
  std::string item_id;
  std::string name;
  Quarters quantity;  // above 0, in the item's unit
  Kobo buying_price;  // per unit, as the checkout knew it
  Kobo selling_price;
  Kobo discount;  // off the whole line
  Kobo amount;
  Kobo profit;  // may be below 0
};

struct FashionSale {
  std::vector<FashionSaleLine> lines;  // at least one
  Kobo total_amount;
  Kobo total_profit;
  Kobo total_discount;
  std::string payment_method;  // cash | transfer | card | partial | debt
  Kobo amount_paid;            // part payments only
};

// Checks every amount, takes the lines off the fashion stock and stores the
// sale as a general sale (store_sale) in the seller's branch, all in `tx`.
SaleView create_fashion_sale(storage::Tx& tx, Deps& deps, const Actor& actor,
                             const FashionSale& in);

struct FashionClientFields {
  std::optional<std::string> name;
  std::optional<std::string> phone;
  std::optional<std::string> email;
};

struct MeasurementFields {
  std::optional<std::string> name;
  std::optional<std::string> unit;
  std::optional<std::string> taken_on;
  std::optional<std::string> values_json;  // checked, keys in the order sent
};

FashionPage<storage::FashionClientRow> list_fashion_clients(
    storage::Tx& tx, const Actor& actor, const std::optional<std::string>& search,
    const PageRequest& page);
// A client, and with `measurements` their first record, stored together.
struct NewClient {
  storage::FashionClientRow client;
  std::optional<storage::MeasurementRow> measurements;
};
NewClient create_fashion_client(storage::Tx& tx, Deps& deps, const Actor& actor,
                                const FashionClientFields& in,
                                const std::optional<MeasurementFields>& measurements);
storage::FashionClientRow update_fashion_client(storage::Tx& tx, Deps& deps, const Actor& actor,
                                                const std::string& id,
                                                const FashionClientFields& in);

FashionPage<storage::MeasurementRow> list_measurements(storage::Tx& tx, const Actor& actor,
                                                       const std::string& client_id,
                                                       const PageRequest& page);
storage::MeasurementRow create_measurement(storage::Tx& tx, Deps& deps, const Actor& actor,
                                           const std::string& client_id,
                                           const MeasurementFields& in);
storage::MeasurementRow update_measurement(storage::Tx& tx, Deps& deps, const Actor& actor,
                                           const std::string& id, const MeasurementFields& in);

struct NewOrder {
  std::string client_id;
  std::string description;
  Kobo total;
  Kobo deposit;
  std::optional<std::string> due_date;
};

struct OrderView {
  storage::TailoringOrderRow order;
  storage::FashionClientRow client;
};

FashionPage<OrderView> list_orders(storage::Tx& tx, const Actor& actor,
                                   const std::optional<std::string>& status,
                                   const PageRequest& page);
OrderView create_order(storage::Tx& tx, Deps& deps, const Actor& actor, const NewOrder& in);
// One stage on or back; the same status changes nothing; any other jump is
// kConflict.
OrderView move_order(storage::Tx& tx, Deps& deps, const Actor& actor, const std::string& id,
                     const std::string& status);

}  // namespace mv::domain
