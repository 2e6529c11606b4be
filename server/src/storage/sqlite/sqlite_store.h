// The SQLite engine behind the repository interfaces: one database file in the
// data directory, a small pool of connections (one per concurrently running
// request), migrations applied when the store opens.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "storage/repositories.h"

namespace mv::storage::sqlite {

class Db;

class SqliteStore : public Store {
 public:
  explicit SqliteStore(std::string path);
  ~SqliteStore() override;

  void read(const std::function<void(Tx&)>& work) override;
  void write(const std::function<void(Tx&)>& work) override;

 private:
  std::unique_ptr<Db> acquire();
  void release(std::unique_ptr<Db> db);
  void run(const char* begin, const std::function<void(Tx&)>& work);

  std::string path_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Db>> idle_;
  // Writers of this process take their turns in the order they came.
  std::mutex turn_mutex_;
  std::condition_variable turn_changed_;
  uint64_t next_turn_ = 0;
  uint64_t serving_ = 0;
};

}  // namespace mv::storage::sqlite
