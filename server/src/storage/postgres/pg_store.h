// The PostgreSQL engine behind the repository interfaces: one database shared
// by any number of service instances, a pool of connections (one per
// concurrently running request), the families' migrations applied when the
// store opens.
//
// Writes run SERIALIZABLE: PostgreSQL lets writers run side by side and
// refuses a commit that could not have happened in some serial order. The
// store then runs the whole transaction again, so a repository's
// read-check-write is as safe as under SQLite's single writer, but `work` may
// run more than once and must not keep anything from a failed attempt. Writers
// of one instance that collided retry one at a time, so that many tills
// selling the same item converge instead of colliding with each other again
// until some run out of tries.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "storage/postgres/pg_engine.h"
#include "storage/store.h"

namespace mv::storage::postgres {

class Db;

class PgStore : public Store {
 public:
  // `url`: a libpq connection string or postgresql:// address; the password,
  // if the server asks for one, comes from PGPASSWORD or a pgpass file.
  // `engine`: the families' repositories and migrations (features::pg_engine()).
  // Throws StorageError when the database cannot be reached or was written
  // by a newer program.
  PgStore(std::string url, PgEngine engine);
  ~PgStore() override;
  PgStore(const PgStore&) = delete;
  PgStore& operator=(const PgStore&) = delete;

  void read(const std::function<void(Tx&)>& work) override;
  void write(const std::function<void(Tx&)>& work) override;
  // Writers of one lane queue for a PostgreSQL advisory lock taken before
  // their transaction begins, so they queue across every instance on the
  // database and their snapshots start after the previous writer committed.
  void write_in_lane(const std::string& lane, const std::function<void(Tx&)>& work) override;

  // The value kept under `name` for every instance on this database; the
  // first instance to ask stores `make()`, and every later one (or one asking
  // at the same moment) gets that same value.
  std::string shared_value(const std::string& name, const std::function<std::string()>& make);

  // How many times a write that keeps conflicting is tried before it fails.
  static constexpr int kWriteTries = 20;

 private:
  std::unique_ptr<Db> acquire();
  void release(std::unique_ptr<Db> db);
  // One attempt of `work` in a transaction opened by `begin`.
  void attempt(const char* begin, const std::function<void(Tx&)>& work);
  // Runs `work` until it commits; a write (`lane`) retries holding retry_lane_.
  void run(const char* begin, const std::function<void(Tx&)>& work, bool lane);
  // Tries of a write on `db`, which holds its lane's lock, until one commits.
  void write_holding_lane(Db& db, const std::function<void(Tx&)>& work);

  std::string url_;
  PgEngine engine_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Db>> idle_;
  std::mutex retry_lane_;
};

}  // namespace mv::storage::postgres
