// A route family: one folder under features/ holding its routes, request
// readers, rules, repository interfaces with their rows, and for each storage
// engine its repositories and its own numbered migrations. Inside a family the
// dependencies point one way: routes → requests → rules → repository
// interfaces; only the engine files (sqlite_*, pg_*) hold SQL.
//
// Families are registered in one list, features/families.cc. The shared
// layers (http/, validation/, domain/, storage/) never name a family.
#pragma once

#include <vector>

#include "storage/postgres/pg_engine.h"
#include "storage/sqlite/sqlite_engine.h"

namespace mv::http {
class Router;
}

namespace mv::features {

struct Family {
  const char* name;  // also the key of its migrations in the database
  void (*add_routes)(http::Router& router);
  void (*add_sqlite_repos)(storage::sqlite::SqliteEngine& engine);
  // Null when the family has no tables of its own.
  std::vector<storage::sqlite::Migration> (*sqlite_migrations)();
  void (*add_pg_repos)(storage::postgres::PgEngine& engine);
  // Null when the family has no tables of its own.
  std::vector<storage::postgres::Migration> (*pg_migrations)();
};

// Every family, in registration order. A family's migrations may rely on the
// tables of the families before it.
const std::vector<Family>& families();

// Every family's routes on `router`.
void add_routes(http::Router& router);
// Every family's SQLite repositories and migrations, for storage::sqlite::SqliteStore.
storage::sqlite::SqliteEngine sqlite_engine();
// Every family's PostgreSQL repositories and migrations, for storage::postgres::PgStore.
storage::postgres::PgEngine pg_engine();

}  // namespace mv::features
