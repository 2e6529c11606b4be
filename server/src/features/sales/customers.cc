/*
 * Keeps the customer directory and computes what a customer has bought. Lookups go through
 * get_customer, which ties the id to the actor's business and fails when there is no such
 * customer, so the other operations call it before they touch sales or write. The figures on
 * purchases are narrowed to the actor's branch, whereas the check before a deletion looks at the
 * whole business.
 */
#include "features/sales/customers.h"

#include "domain/crypto.h"
#include "domain/errors.h"
#include "features/inventory/inventory.h"
#include "features/sales/sale_repo.h"
#include "storage/store.h"

namespace mv::domain {
namespace {

// The customer's sales in the period, in the actor's reach: staff tied to a
// branch see what the customer bought there.
storage::SaleFilter customer_sales(storage::Tx& tx, const Actor& actor, const std::string& id,
                                   const Period& period) {
  storage::SaleFilter f;
  f.branch_id = branch_in_reach(tx, actor, std::nullopt);
  f.customer_id = id;
  f.from_ms = period.from_ms;
  f.to_ms = period.to_ms;
  return f;
}

// Every sale of the customer, in every branch.
storage::SaleFilter any_sale_of(const std::string& id) {
  storage::SaleFilter f;
  f.customer_id = id;
  return f;
}

// An unset field leaves the row as it is; a set one overwrites it even when empty, which is how a
// stored text gets cleared.
void apply(storage::CustomerRow& row, const CustomerFields& in) {
  if (in.name) row.name = *in.name;
  if (in.phone) row.phone = *in.phone;
  if (in.email) row.email = *in.email;
  if (in.address) row.address = *in.address;
  if (in.city) row.city = *in.city;
  if (in.state) row.state = *in.state;
  if (in.notes) row.notes = *in.notes;
  if (in.status) row.status = *in.status;
}

}  // namespace

CustomerPage list_customers(storage::Tx& tx, const Actor& actor,
                            const storage::CustomerFilter& filter, const PageRequest& page) {
  CustomerPage out;
  // The count and the list must use the same filter, or the page totals would not fit the rows.
  out.meta = page_meta(tx.get<storage::CustomerRepo>().count(actor.business_id, filter), page);
  out.rows =
      tx.get<storage::CustomerRepo>().list(actor.business_id, filter, page.offset(), page.limit);
  return out;
}

storage::CustomerRow get_customer(storage::Tx& tx, const Actor& actor, const std::string& id) {
  auto row = tx.get<storage::CustomerRepo>().find(actor.business_id, id);
  if (!row) fail(ErrorKind::kNotFound, "Customer not found.");
  return *row;
}

storage::CustomerRow create_customer(storage::Tx& tx, Deps& deps, const Actor& actor,
                                     const CustomerFields& in) {
  storage::CustomerRow row;
  row.id = new_id();
  row.business_id = actor.business_id;
  apply(row, in);
  // One reading of the clock serves both stamps, so a new customer has equal created_at and
  // updated_at.
  row.created_at = row.updated_at = deps.clock.now_ms();
  tx.get<storage::CustomerRepo>().insert(row);
  return row;
}

storage::CustomerRow update_customer(storage::Tx& tx, Deps& deps, const Actor& actor,
                                     const std::string& id, const CustomerFields& in) {
  // The full row is loaded, changed and written back, so fields that were not sent, and
  // created_at, keep their stored values.
  storage::CustomerRow row = get_customer(tx, actor, id);
  apply(row, in);
  row.updated_at = deps.clock.now_ms();
  tx.get<storage::CustomerRepo>().update(row);
  return row;
}

storage::CustomerRow archive_customer(storage::Tx& tx, Deps& deps, const Actor& actor,
                                      const std::string& id) {
  // Only the status is set, so the shared update path leaves the other details alone, moves
  // updated_at and reports an unknown id.
  CustomerFields in;
  in.status = "ARCHIVED";
  return update_customer(tx, deps, actor, id, in);
}

void remove_customer(storage::Tx& tx, const Actor& actor, const std::string& id) {
  get_customer(tx, actor, id);
  // Counted without a branch: staff tied to one branch are also stopped by sales made in another,
  // which they may not see.
  if (tx.get<storage::SaleRepo>().count(actor.business_id, any_sale_of(id)) > 0) {
    fail(ErrorKind::kConflict,
         "This customer has sales history and cannot be deleted — archive them instead.");
  }
  tx.get<storage::CustomerRepo>().remove(actor.business_id, id);
}

CustomerSummary customer_summary(storage::Tx& tx, const Actor& actor, const std::string& id,
                                 const Period& period) {
  get_customer(tx, actor, id);
  auto row = tx.get<storage::SaleRepo>().customer_summary(actor.business_id,
                                                          customer_sales(tx, actor, id, period));
  CustomerSummary out;
  out.purchases = row.count;
  out.spent = Kobo{row.spent_kobo};
  // Without purchases the average keeps its initial value, and the division by zero is avoided.
  if (row.count > 0) {
    // Rounded half up; in 128 bits, as the spend may be as large as 64 bits hold.
    __extension__ typedef __int128 Wide;
    // Adding half the divisor before dividing does the rounding, and doubling both sides keeps it
    // in whole numbers. For 5 kobo over 2 sales, (10 + 2) / 4 gives 3; for 100 over 3, (200 + 3) /
    // 6 gives 33.
    Wide doubled = static_cast<Wide>(row.spent_kobo) * 2 + row.count;
    out.average = Kobo{static_cast<int64_t>(doubled / (static_cast<Wide>(row.count) * 2))};
  }
  out.last_purchase_ms = row.last_at;
  return out;
}

std::vector<storage::TopProductRow> customer_top_products(storage::Tx& tx, const Actor& actor,
                                                          const std::string& id,
                                                          const Period& period, int64_t limit) {
  // Without this an unknown id would look like a customer who has bought nothing.
  get_customer(tx, actor, id);
  return tx.get<storage::SaleRepo>().top_products(actor.business_id,
                                                  customer_sales(tx, actor, id, period), limit);
}

}  // namespace mv::domain
