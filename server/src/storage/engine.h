// What every storage engine keeps of the families: a builder for each
// repository interface they declare and their own numbered migrations, and
// the transaction that builds repositories on its connection. Each engine
// names its own `Db` and `Migration` (storage/sqlite/sqlite_engine.h,
// storage/postgres/pg_engine.h).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "storage/store.h"

namespace mv::storage {

template <class Migration>
struct FamilyMigrationsOf {
  std::string family;
  std::vector<Migration> migrations;  // by version
};

// Filled once at start-up (features/families.cc), read-only afterwards.
template <class Db, class Migration>
class Engine {
 public:
  // `engine_name` names the engine in the error for an unregistered repository.
  explicit Engine(const char* engine_name) : engine_name_(engine_name) {}

  // `Impl` is built from the transaction's connection (`Impl(Db&)`) the first
  // time a transaction asks for `Repo`.
  template <class Repo, class Impl>
  void add_repo() {
    builders_[std::type_index(typeid(Repo))] = [](Db& db) -> std::shared_ptr<void> {
      std::shared_ptr<Repo> repo = std::make_shared<Impl>(db);
      return repo;
    };
  }

  // Families run their migrations in the order they are added.
  void add_migrations(std::string family, std::vector<Migration> migrations) {
    migrations_.push_back({std::move(family), std::move(migrations)});
  }

  // Throws StorageError when no family registered a repository for `key`.
  std::shared_ptr<void> build(std::type_index key, Db& db) const {
    auto found = builders_.find(key);
    if (found == builders_.end()) {
      throw StorageError(std::string("no ") + engine_name_ + " repository is registered for " +
                         key.name());
    }
    return found->second(db);
  }

  const std::vector<FamilyMigrationsOf<Migration>>& migrations() const { return migrations_; }

 private:
  const char* engine_name_;
  std::map<std::type_index, std::function<std::shared_ptr<void>(Db&)>> builders_;
  std::vector<FamilyMigrationsOf<Migration>> migrations_;
};

// A transaction on one connection of an engine; the store begins and ends it.
template <class Db, class EngineT>
class EngineTx : public Tx {
 public:
  EngineTx(Db& db, const EngineT& engine) : db_(db), engine_(engine) {}
  // For the store's own statements, which have no repository.
  Db& db() { return db_; }

 protected:
  std::shared_ptr<void> build(std::type_index key) override { return engine_.build(key, db_); }

 private:
  Db& db_;
  const EngineT& engine_;
};

}  // namespace mv::storage
