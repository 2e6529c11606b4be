// Applies the families' numbered migrations at start-up. Each database records
// what it has applied as (family, version) in `family_migrations`.
#pragma once

#include <vector>

#include "storage/sqlite/sqlite_engine.h"

namespace mv::storage::sqlite {

class Db;

// Applies every migration the database has not recorded: families in the
// order given, each family's migrations by number, each migration in its own
// transaction. A database written while migrations were numbered in one
// sequence (`schema_migrations`) has its record carried over first, in one
// transaction, by `Migration::released_as`. Refuses a database that records a
// migration this program does not know: it was written by a newer program.
void migrate(Db& db, const std::vector<FamilyMigrations>& families);

}  // namespace mv::storage::sqlite
