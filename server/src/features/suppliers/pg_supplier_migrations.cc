// The suppliers family's migrations on PostgreSQL. Released migrations are
// never edited: a change of schema is a new, higher number here and in the
// SQLite file beside this one.
#include "features/suppliers/supplier_family.h"
#include "storage/postgres/pg_engine.h"

namespace mv::storage::postgres {
namespace {

// Names are ordered by lower(name COLLATE "C") so both engines list them
// alike (SQLite's NOCASE folds ASCII letters only).
const char* const kSuppliers = R"SQL(
CREATE TABLE suppliers (
  id TEXT COLLATE "C" PRIMARY KEY,
  business_id TEXT NOT NULL REFERENCES businesses(id),
  name TEXT COLLATE "C" NOT NULL,
  contact_person TEXT NOT NULL DEFAULT '',
  phone TEXT NOT NULL DEFAULT '',
  email TEXT NOT NULL DEFAULT '',
  address TEXT NOT NULL DEFAULT '',
  category TEXT NOT NULL DEFAULT '',
  created_at BIGINT NOT NULL,
  updated_at BIGINT NOT NULL
);
CREATE INDEX suppliers_by_name ON suppliers(business_id, lower(name), id);
)SQL";

}  // namespace

std::vector<Migration> supplier_migrations() {
  return {
      {1, kSuppliers},
  };
}

}  // namespace mv::storage::postgres
