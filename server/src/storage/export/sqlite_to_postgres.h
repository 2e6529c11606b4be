// Moves a shop that outgrew SQLite onto PostgreSQL: copies every table of a
// SQLite database into an empty PostgreSQL database migrated to the same
// schema, in one PostgreSQL transaction, and checks both sides before it
// commits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "storage/postgres/pg_engine.h"
#include "storage/sqlite/sqlite_engine.h"

namespace mv::storage::exporting {

struct CopiedTable {
  std::string name;
  int64_t rows = 0;
};

// `sqlite_path`: the service's database file (migrated to this program's
// schema first, as the service would on start). `pg_url`: the target, which
// is migrated and must then hold no rows at all. Throws StorageError, naming
// the table, when the target is not empty, a column has no place on
// PostgreSQL, a value does not fit, or the copy does not match the source row
// for row and total for total; nothing is then written.
std::vector<CopiedTable> copy_sqlite_to_postgres(const std::string& sqlite_path,
                                                 sqlite::SqliteEngine sqlite_engine,
                                                 const std::string& pg_url,
                                                 postgres::PgEngine pg_engine);

}  // namespace mv::storage::exporting
