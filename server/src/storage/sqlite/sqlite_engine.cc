/*
 * Gathers the families' migrations and builds a repository on a given connection from the builder
 * registered for its interface type.
 */
#include "storage/sqlite/sqlite_engine.h"

#include <utility>

#include "storage/store.h"

namespace mv::storage::sqlite {

void SqliteEngine::add_migrations(std::string family, std::vector<Migration> migrations) {
  migrations_.push_back({std::move(family), std::move(migrations)});
}

std::shared_ptr<void> SqliteEngine::build(std::type_index key, Db& db) const {
  auto found = builders_.find(key);
  if (found == builders_.end()) {
    // name() is spelled differently by each C++ implementation.
    throw StorageError(std::string("no SQLite repository is registered for ") + key.name());
  }
  return found->second(db);
}

}  // namespace mv::storage::sqlite
