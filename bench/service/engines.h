// POST /sales on each storage engine in one run: SQLite with one service
// instance, PostgreSQL with one and with two instances on one database.
#pragma once

#include <string>

namespace mv::bench {

// `pg_server`: a PostgreSQL server where databases may be created (each
// configuration gets a fresh one). `dir`: scratch space for data directories.
void compare_engines(const std::string& pg_server, int clients, double seconds,
                     const std::string& dir);

}  // namespace mv::bench
