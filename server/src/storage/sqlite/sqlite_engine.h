// What the families plug into the SQLite store: a builder for each repository
// interface they declare, and their own numbered migrations (storage/engine.h).
#pragma once

#include "storage/engine.h"

namespace mv::storage::sqlite {

class Db;

// One schema change of a family. Released migrations are never edited: a
// change of schema is a new, higher number of the same family.
struct Migration {
  int version;  // the family's own number: 1, 2, ...
  const char* sql;
  // The number the migration was released under when the whole service
  // numbered its migrations in one sequence; 0 for every later one. Lets a
  // database written then open without running anything twice.
  int released_as = 0;
};

using FamilyMigrations = FamilyMigrationsOf<Migration>;

class SqliteEngine : public Engine<Db, Migration> {
 public:
  SqliteEngine() : Engine("SQLite") {}
};

}  // namespace mv::storage::sqlite
