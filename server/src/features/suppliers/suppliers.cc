/*
 * Carries out the supplier operations on the repository of the caller's transaction. Each one
 * passes the actor's business id, which is what keeps businesses apart. Changes go through one
 * merge step, used on an empty row for create and on the stored row for update.
 */
#include "features/suppliers/suppliers.h"

#include "domain/crypto.h"
#include "domain/errors.h"
#include "features/suppliers/supplier_repo.h"
#include "storage/store.h"

namespace mv::domain {
namespace {

// An unset field keeps the row's value, while a field sent as an empty string overwrites it and so
// clears it.
void apply(storage::SupplierRow& row, const SupplierFields& in) {
  if (in.name) row.name = *in.name;
  if (in.contact_person) row.contact_person = *in.contact_person;
  if (in.phone) row.phone = *in.phone;
  if (in.email) row.email = *in.email;
  if (in.address) row.address = *in.address;
  if (in.category) row.category = *in.category;
}

}  // namespace

SupplierPage list_suppliers(storage::Tx& tx, const Actor& actor,
                            const std::optional<std::string>& search, const PageRequest& page) {
  auto& repo = tx.get<storage::SupplierRepo>();
  SupplierPage out;
  // Counts with the same business and search as the list below, so the meta describes the rows
  // returned.
  out.meta = page_meta(repo.count(actor.business_id, search), page);
  out.rows = repo.list(actor.business_id, search, page.offset(), page.limit);
  return out;
}

std::vector<storage::SupplierRow> all_suppliers(storage::Tx& tx, const Actor& actor,
                                                const std::optional<std::string>& search) {
  return tx.get<storage::SupplierRepo>().list(actor.business_id, search, 0, -1);
}

storage::SupplierRow create_supplier(storage::Tx& tx, Deps& deps, const Actor& actor,
                                     const SupplierFields& in) {
  storage::SupplierRow row;
  row.id = new_id();
  row.business_id = actor.business_id;
  // Fields left out stay the empty strings of a fresh row.
  apply(row, in);
  row.created_at = row.updated_at = deps.clock.now_ms();
  tx.get<storage::SupplierRepo>().insert(row);
  return row;
}

storage::SupplierRow update_supplier(storage::Tx& tx, Deps& deps, const Actor& actor,
                                     const std::string& id, const SupplierFields& in) {
  auto row = tx.get<storage::SupplierRepo>().find(actor.business_id, id);
  // The lines below dereference row, so they rely on fail not returning.
  if (!row) fail(ErrorKind::kNotFound, "Supplier not found.");
  apply(*row, in);
  row->updated_at = deps.clock.now_ms();
  // The repository writes all the editable columns, which is why the stored row is read and merged
  // first.
  tx.get<storage::SupplierRepo>().update(*row);
  return *row;
}

void remove_supplier(storage::Tx& tx, const Actor& actor, const std::string& id) {
  // A DELETE that matches no row is no error in SQL, so the lookup is what turns an unknown id
  // into "not found".
  if (!tx.get<storage::SupplierRepo>().find(actor.business_id, id))
    fail(ErrorKind::kNotFound, "Supplier not found.");
  tx.get<storage::SupplierRepo>().remove(actor.business_id, id);
}

}  // namespace mv::domain
