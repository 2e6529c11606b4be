// The suppliers family's migrations on SQLite. Released migrations are never
// edited: a change of schema is a new, higher number here and in the
// PostgreSQL file beside this one.
#include "features/suppliers/supplier_family.h"
#include "storage/sqlite/sqlite_engine.h"

namespace mv::storage::sqlite {
namespace {

const char* const kSuppliers = R"SQL(
CREATE TABLE suppliers (
  id TEXT PRIMARY KEY,
  business_id TEXT NOT NULL REFERENCES businesses(id),
  name TEXT NOT NULL,
  contact_person TEXT NOT NULL DEFAULT '',
  phone TEXT NOT NULL DEFAULT '',
  email TEXT NOT NULL DEFAULT '',
  address TEXT NOT NULL DEFAULT '',
  category TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX suppliers_by_name ON suppliers(business_id, name COLLATE NOCASE, id);
)SQL";

}  // namespace

std::vector<Migration> supplier_migrations() {
  return {
      {1, kSuppliers},
  };
}

}  // namespace mv::storage::sqlite
