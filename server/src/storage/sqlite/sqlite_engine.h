// What the families plug into the SQLite store: a builder for each repository
// interface they declare, and their own numbered migrations. Filled once at
// start-up (features/families.cc), read-only afterwards.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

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

struct FamilyMigrations {
  std::string family;
  std::vector<Migration> migrations;  // by version
};

class SqliteEngine {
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

}  // namespace mv::storage::sqlite
