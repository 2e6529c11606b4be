// The catalogue family's migrations on PostgreSQL. Released migrations are
// never edited: a change of schema is a new, higher number here and in the
// SQLite file beside this one.
#include "features/catalog/catalog_family.h"
#include "storage/postgres/pg_engine.h"

namespace mv::storage::postgres {
namespace {

// Prices are whole hundredths of the item's currency. Ids are COLLATE "C" so
// items added in the same millisecond list in the same order as on SQLite.
const char* const kCatalogItems = R"SQL(
CREATE TABLE catalog_items (
  id TEXT COLLATE "C" PRIMARY KEY,
  business_id TEXT NOT NULL REFERENCES businesses(id),
  name TEXT NOT NULL,
  description TEXT NOT NULL DEFAULT '',
  price_hundredths BIGINT NOT NULL CHECK (price_hundredths >= 0),
  type TEXT NOT NULL CHECK (type IN ('product', 'service')),
  unit TEXT NOT NULL DEFAULT '',
  currency TEXT NOT NULL,
  created_at BIGINT NOT NULL,
  updated_at BIGINT NOT NULL
);
CREATE INDEX catalog_items_in_order ON catalog_items(business_id, created_at, id);
)SQL";

}  // namespace

std::vector<Migration> catalog_migrations() {
  return {
      {1, kCatalogItems},
  };
}

}  // namespace mv::storage::postgres
