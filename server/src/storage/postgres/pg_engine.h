// What the families plug into the PostgreSQL store: a builder for each
// repository interface they declare, and their own numbered migrations. Filled
// once at start-up (features/families.cc), read-only afterwards.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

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

struct FamilyMigrations {
  std::string family;
  std::vector<Migration> migrations;  // by version
};

class PgEngine {
 public:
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
  void add_migrations(std::string family, std::vector<Migration> migrations);

  std::shared_ptr<void> build(std::type_index key, Db& db) const;
  const std::vector<FamilyMigrations>& migrations() const { return migrations_; }

 private:
  std::map<std::type_index, std::function<std::shared_ptr<void>(Db&)>> builders_;
  std::vector<FamilyMigrations> migrations_;
};

}  // namespace mv::storage::postgres
