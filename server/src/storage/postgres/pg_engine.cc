/*
 * Keeps each family's migrations in the order they are added, and builds a repository on a given
 * connection through the builder registered for its type, throwing StorageError when none is.
 */
#include "storage/postgres/pg_engine.h"

#include <utility>

#include "storage/store.h"

namespace mv::storage::postgres {

void PgEngine::add_migrations(std::string family, std::vector<Migration> migrations) {
  migrations_.push_back({std::move(family), std::move(migrations)});
}

std::shared_ptr<void> PgEngine::build(std::type_index key, Db& db) const {
  auto found = builders_.find(key);
  if (found == builders_.end()) {
    throw StorageError(std::string("no PostgreSQL repository is registered for ") + key.name());
  }
  return found->second(db);
}

}  // namespace mv::storage::postgres
