/*
 * Lists, creates, changes and removes catalogue items for the actor's business. Creation fills
 * defaults before laying the given fields over them, while an update lays them over the stored
 * row. Changes and removals look the item up under the actor's business id first, so an unknown id
 * ends in not found before anything is written.
 */
#include "features/catalog/catalog.h"

#include <algorithm>

#include "domain/crypto.h"
#include "domain/errors.h"
#include "features/catalog/catalog_repo.h"
#include "storage/store.h"

namespace mv::domain {
namespace {

// Copies only the fields that are present, so whatever the row already holds, a default or a
// stored value, survives for the others.
void apply(storage::CatalogItemRow& row, const CatalogFields& in) {
  if (in.name) row.name = *in.name;
  if (in.description) row.description = *in.description;
  if (in.price_hundredths) row.price_hundredths = *in.price_hundredths;
  if (in.type) row.type = *in.type;
  if (in.unit) row.unit = *in.unit;
  if (in.currency) row.currency = *in.currency;
}

}  // namespace

std::vector<storage::CatalogItemRow> all_catalog_items(storage::Tx& tx, const Actor& actor) {
  return tx.get<storage::CatalogRepo>().list(actor.business_id);
}

storage::CatalogItemRow create_catalog_item(storage::Tx& tx, Deps& deps, const Actor& actor,
                                            const CatalogFields& in) {
  auto& repo = tx.get<storage::CatalogRepo>();
  storage::CatalogItemRow row;
  row.id = new_id();
  row.business_id = actor.business_id;
  row.type = kDefaultCatalogType;
  row.currency = kDefaultCatalogCurrency;
  apply(row, in);
  // The list is in the order items were added: two added within the same
  // millisecond (or after the clock stepped back) must not swap places, so
  // each is stamped after the newest one.
  row.created_at = deps.clock.now_ms();
  // With the newest item at 1000, a clock reading 1000 or 990 gives 1001, and 1500 stays 1500. An
  // empty catalogue takes the clock as it is.
  if (auto last = repo.last_created_at(actor.business_id))
    row.created_at = std::max(row.created_at, *last + 1);
  row.updated_at = row.created_at;
  repo.insert(row);
  return row;
}

storage::CatalogItemRow update_catalog_item(storage::Tx& tx, Deps& deps, const Actor& actor,
                                            const std::string& id, const CatalogFields& in) {
  auto& repo = tx.get<storage::CatalogRepo>();
  auto row = repo.find(actor.business_id, id);
  if (!row) fail(ErrorKind::kNotFound, "Catalog item not found.");
  apply(*row, in);
  // created_at is left alone, so an edited item keeps its place in the list.
  row->updated_at = deps.clock.now_ms();
  repo.update(*row);
  return *row;
}

void remove_catalog_item(storage::Tx& tx, const Actor& actor, const std::string& id) {
  auto& repo = tx.get<storage::CatalogRepo>();
  if (!repo.find(actor.business_id, id)) fail(ErrorKind::kNotFound, "Catalog item not found.");
  repo.remove(actor.business_id, id);
}

}  // namespace mv::domain
