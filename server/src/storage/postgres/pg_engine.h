// What the families plug into the PostgreSQL store: a builder for each
// repository interface they declare, and their own numbered migrations
// (storage/engine.h).
#pragma once

#include "storage/engine.h"

namespace mv::storage::postgres {

class Db;

// One schema change of a family. Released migrations are never edited: a
// change of schema is a new, higher number of the same family. PostgreSQL
// started later: a family's migration 1 there is its schema as it stood then,
// and every later change adds a migration to both engines.
struct Migration {
  int version;  // the family's own number: 1, 2, ...
  const char* sql;
};

using FamilyMigrations = FamilyMigrationsOf<Migration>;

class PgEngine : public Engine<Db, Migration> {
 public:
  PgEngine() : Engine("PostgreSQL") {}
};

}  // namespace mv::storage::postgres
