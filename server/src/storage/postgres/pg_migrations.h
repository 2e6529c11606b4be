// Applies the families' numbered migrations to a PostgreSQL database at
// start-up. Each database records what it has applied as (family, version) in
// `family_migrations`.
#pragma once

#include <vector>

#include "storage/postgres/pg_engine.h"

namespace mv::storage::postgres {

class Db;

// Holds a session advisory lock for the whole run, so instances that start
// together on one database migrate it once: the others wait, then find
// nothing left to do. Creates `wide_sum` when missing, then applies every
// migration the database has not recorded (families in the order given, each
// family's by number, each in its own transaction). Refuses a database that
// records a migration this program does not know: a newer program wrote it.
void migrate(Db& db, const std::vector<FamilyMigrations>& families);

}  // namespace mv::storage::postgres
