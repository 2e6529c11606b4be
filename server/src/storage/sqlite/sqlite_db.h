// A thin owner of one SQLite connection and its prepared statements. Every
// statement is prepared once per connection and reused; values are always
// bound, never spliced into SQL text.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace mv::storage::sqlite {

class Db;

// A prepared statement in use. Binding starts at 1 and follows `bind` calls in
// order; the statement is reset when the Query goes out of scope.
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

  // Steps once; true while a row is available.
  bool next();
  // Runs a statement that returns no rows.
  void run();

  std::string text(int col) const;
  std::optional<std::string> opt_text(int col) const;
  int64_t int64(int col) const;
  std::optional<int64_t> opt_int64(int col) const;

 private:
  Db& db_;
  sqlite3_stmt* stmt_;
  int next_index_ = 1;
};

class Db {
 public:
  // Opens (creating when missing) with WAL, synchronous=FULL and foreign keys,
  // and with wide_sum(x), a SUM that clamps instead of failing on overflow.
  // `mapped`: reads map the file instead of copying pages in (see Db::Db).
  explicit Db(const std::string& path, bool mapped = false);
  ~Db();
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  void exec(const char* sql);
  sqlite3_stmt* statement(const char* sql);
  [[noreturn]] void fail(int rc, const char* what);
  int64_t changes() const { return sqlite3_changes64(db_); }

 private:
  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace mv::storage::sqlite
