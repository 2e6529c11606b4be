// The catalogue family's migrations on SQLite. Released migrations are never
// edited: a change of schema is a new, higher number here and in the
// PostgreSQL file beside this one.
#include "features/catalog/catalog_family.h"
#include "storage/sqlite/sqlite_engine.h"

namespace mv::storage::sqlite {
namespace {

// Prices are whole hundredths of the item's currency.
const char* const kCatalogItems = R"SQL(
CREATE TABLE catalog_items (
  id TEXT PRIMARY KEY,
  business_id TEXT NOT NULL REFERENCES businesses(id),
  name TEXT NOT NULL,
  description TEXT NOT NULL DEFAULT '',
  price_hundredths INTEGER NOT NULL CHECK (price_hundredths >= 0),
  type TEXT NOT NULL CHECK (type IN ('product', 'service')),
  unit TEXT NOT NULL DEFAULT '',
  currency TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX catalog_items_in_order ON catalog_items(business_id, created_at, id);
)SQL";

}  // namespace

std::vector<Migration> catalog_migrations() {
  return {
      {1, kCatalogItems},
  };
}

}  // namespace mv::storage::sqlite
