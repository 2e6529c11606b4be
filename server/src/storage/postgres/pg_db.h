// A thin owner of one PostgreSQL connection (libpq) and its prepared
// statements, with the same shape as the SQLite one: every statement is
// prepared once per connection and reused; values are always sent as
// parameters ($1, $2, ...), never spliced into SQL text.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "storage/store.h"

struct pg_conn;
struct pg_result;

namespace mv::storage::postgres {

// The server could not order this transaction with a concurrent one
// (serialization failure or deadlock). The store runs the whole transaction
// again; nothing of the failed attempt was kept.
class RetryTransaction : public StorageError {
 public:
  using StorageError::StorageError;
};

class Db;

// A prepared statement in use. Parameters follow `bind` calls in order
// ($1 first). The statement runs on the first `next()` or on `run()`; rows are
// then read one at a time.
class Query {
 public:
  Query(Db& db, const char* sql);
  ~Query();
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  Query& bind(const std::string& v);
  Query& bind(const char* v);
  Query& bind(int64_t v);
  Query& bind(int v) { return bind(static_cast<int64_t>(v)); }
  Query& bind(bool v) { return bind(static_cast<int64_t>(v ? 1 : 0)); }
  Query& bind(const std::optional<std::string>& v);
  Query& bind(const std::optional<int64_t>& v);

  // Moves to the next row; true while a row is available.
  bool next();
  // Runs a statement and ignores any rows.
  void run();
  // Rows changed by the statement (after `run()` or `next()`).
  int64_t changes() const;

  std::string text(int col) const;
  std::optional<std::string> opt_text(int col) const;
  int64_t int64(int col) const;
  std::optional<int64_t> opt_int64(int col) const;

 private:
  void execute();

  Db& db_;
  const std::string& name_;
  std::vector<std::optional<std::string>> params_;
  pg_result* result_ = nullptr;
  int row_ = -1;
  int rows_ = 0;
};

class Db {
 public:
  // Connects with a libpq connection string or postgresql:// address. The
  // password comes from the environment (PGPASSWORD) or a pgpass file, as
  // libpq reads them; the address itself should carry none.
  explicit Db(const std::string& url);
  ~Db();
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  // Runs one or more statements without parameters.
  void exec(const char* sql);
  // The name under which `sql` is prepared on this connection.
  const std::string& statement(const char* sql);
  // Throws the error of `result` (and frees it): RetryTransaction,
  // ConstraintError or StorageError.
  [[noreturn]] void fail(pg_result* result, const char* what);
  // Rows changed by the latest statement run through a Query.
  int64_t changes() const { return changes_; }
  // False once the connection was lost; the store then drops it.
  bool healthy() const;

  pg_conn* handle() { return conn_; }

 private:
  friend class Query;
  pg_conn* conn_ = nullptr;
  std::map<std::string, std::string> statements_;  // SQL text -> prepared name
  int64_t changes_ = 0;
};

// `url` (a postgresql:// address) naming database `name` instead, its query
// kept. Throws StorageError for anything but a postgresql:// or postgres:// address.
std::string with_database(const std::string& url, const std::string& name);

}  // namespace mv::storage::postgres
