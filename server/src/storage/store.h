// The storage boundary. Everything above storage/ sees a Store and, inside a
// transaction, the repository interfaces each feature declares beside its
// rules (features/<family>/*_repo.h). An engine (storage/sqlite/ today) builds
// the repositories; a second engine adds its own builders and nothing above
// storage/ changes.
//
// Tenancy is part of every repository signature: a business-owned record is
// only ever looked up, listed, changed or removed together with its business
// id, so a caller cannot reach another business's row by id alone.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

namespace mv::storage {

// A failure of the engine itself (disk full, corrupt file). Answered as 500.
class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A uniqueness rule of the schema was broken by a concurrent writer.
class ConstraintError : public StorageError {
 public:
  using StorageError::StorageError;
};

// One transaction. It hands out the repositories a caller asks for, each built
// on first use and bound to this transaction:
//   auto& repo = tx.get<SomeRepo>();  // SomeRepo: a family's repository interface
class Tx {
 public:
  Tx() = default;
  virtual ~Tx() = default;
  Tx(const Tx&) = delete;
  Tx& operator=(const Tx&) = delete;

  template <class Repo>
  Repo& get() {
    const std::type_index key(typeid(Repo));
    auto found = built_.find(key);
    if (found == built_.end()) found = built_.emplace(key, build(key)).first;
    return *static_cast<Repo*>(found->second.get());
  }

 protected:
  // The engine's repository for the interface `key`, as a pointer to that
  // interface. Throws StorageError when no family registered one.
  virtual std::shared_ptr<void> build(std::type_index key) = 0;

 private:
  std::map<std::type_index, std::shared_ptr<void>> built_;
};

class Store {
 public:
  virtual ~Store() = default;
  // Runs `work` in a consistent snapshot.
  virtual void read(const std::function<void(Tx&)>& work) = 0;
  // As read(), for a report that goes over much of a business's records; an
  // engine may serve it from connections set up for long scans.
  virtual void read_scan(const std::function<void(Tx&)>& work) { read(work); }
  // Runs `work` in one durable write transaction: committed (and on disk) when
  // `work` returns, rolled back when it throws. Writers run one at a time.
  virtual void write(const std::function<void(Tx&)>& work) = 0;
  // As write(), for work that reads and changes only one business's records
  // (`lane`: its id; empty for none). An engine that runs writers side by
  // side runs the writers of one lane one after another, so two tills of a
  // shop wait for each other instead of colliding.
  virtual void write_in_lane(const std::string& lane, const std::function<void(Tx&)>& work) {
    (void)lane;
    write(work);
  }
};

}  // namespace mv::storage
