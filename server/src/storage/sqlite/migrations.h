// Numbered schema migrations, applied in order at start-up. A migration is
// never edited once released: a change of schema is a new, higher number.
#pragma once

#include <vector>

namespace mv::storage::sqlite {

class Db;

struct Migration {
  int version;
  const char* sql;
};

const std::vector<Migration>& migrations();

// Applies every migration newer than the database, each in its own
// transaction. Refuses a database written by a newer program.
void migrate(Db& db);

}  // namespace mv::storage::sqlite
