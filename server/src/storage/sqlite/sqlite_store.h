// The SQLite engine behind the repository interfaces: one database file in the
// data directory, a small pool of connections (one per concurrently running
// request), the families' migrations applied when the store opens.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "storage/sqlite/sqlite_engine.h"
#include "storage/store.h"

namespace mv::storage::sqlite {

class Db;

class SqliteStore : public Store {
 public:
  // `engine`: the families' repositories and migrations (features::sqlite_engine()).
  SqliteStore(std::string path, SqliteEngine engine);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  void read(const std::function<void(Tx&)>& work) override;
  void read_scan(const std::function<void(Tx&)>& work) override;
  void write(const std::function<void(Tx&)>& work) override;

 private:
  // A connection from the pool of mapped ones (report scans) or of plain ones.
  std::unique_ptr<Db> acquire(bool mapped);
  void release(std::unique_ptr<Db> db, bool mapped);
  void run(const char* begin, bool mapped, const std::function<void(Tx&)>& work);

  std::string path_;
  SqliteEngine engine_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Db>> idle_;
  std::vector<std::unique_ptr<Db>> idle_mapped_;
  // Writers of this process take their turns in the order they came.
  std::mutex turn_mutex_;
  std::condition_variable turn_changed_;
  uint64_t next_turn_ = 0;
  uint64_t serving_ = 0;
};

}  // namespace mv::storage::sqlite
