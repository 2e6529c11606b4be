#include "storage/sqlite/sqlite_db.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "storage/private_files.h"
#include "storage/store.h"

namespace mv::storage::sqlite {
namespace {

__extension__ typedef __int128 Wide;

constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
constexpr int64_t kLeast = std::numeric_limits<int64_t>::min();

// wide_sum(x): SUM that cannot overflow. SQLite's own SUM stops the whole
// statement with "integer overflow" once the running total passes 64 bits,
// which would make every report over a large enough history fail. This one
// adds in 128 bits (no realistic number of rows can overflow that) and gives
// the total clamped to 64 bits, or 0 over no rows. A REAL argument (an
// integer product SQLite could not hold) counts as its nearest integer.
void wide_sum_step(sqlite3_context* ctx, int /*argc*/, sqlite3_value** argv) {
  auto* total = static_cast<Wide*>(sqlite3_aggregate_context(ctx, sizeof(Wide)));
  if (!total) {
    sqlite3_result_error_nomem(ctx);
    return;
  }
  switch (sqlite3_value_numeric_type(argv[0])) {
    case SQLITE_INTEGER:
      *total += sqlite3_value_int64(argv[0]);
      break;
    case SQLITE_FLOAT: {
      double v = sqlite3_value_double(argv[0]);
      if (std::isnan(v)) break;
      if (v >= 9.2e18) {
        *total += kMost;
      } else if (v <= -9.2e18) {
        *total += kLeast;
      } else {
        *total += std::llround(v);
      }
      break;
    }
    default:  // NULL or text: skipped, as SUM skips NULL
      break;
  }
}

void wide_sum_final(sqlite3_context* ctx) {
  auto* total = static_cast<Wide*>(sqlite3_aggregate_context(ctx, 0));
  Wide v = total ? *total : 0;
  if (v > kMost) v = kMost;
  if (v < kLeast) v = kLeast;
  sqlite3_result_int64(ctx, static_cast<int64_t>(v));
}

}  // namespace

Db::Db(const std::string& path, bool mapped) {
  // SQLite would create it 0644; its -wal and -shm files take the mode of
  // the database file, so this keeps all three private.
  create_private_file(path);
  int rc =
      sqlite3_open_v2(path.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw StorageError("cannot open database " + path + ": " + msg);
  }
  sqlite3_extended_result_codes(db_, 1);
  // Writers queue behind each other instead of failing at once.
  sqlite3_busy_timeout(db_, 10000);
  exec("PRAGMA journal_mode=WAL");
  // FULL: a commit that was acknowledged survives a crash or power loss.
  exec("PRAGMA synchronous=FULL");
  exec("PRAGMA foreign_keys=ON");
  // A mapped connection reads the file through a map instead of copying each
  // page in through a system call: a report over a year of sales reads
  // hundreds of thousands of pages, twice as fast so. The map is address
  // space shared with the system's file cache, not memory of our own; SQLite
  // caps it at its own compile-time limit. But a connection that finds the
  // database changed since its last transaction unmaps the whole file, and
  // each unmapping stops every thread of the process for a TLB flush: for a
  // stream of small requests that costs more than the map saves.
  if (mapped) exec("PRAGMA mmap_size=1073741824");
  rc = sqlite3_create_function_v2(db_, "wide_sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                  nullptr, wide_sum_step, wide_sum_final, nullptr);
  if (rc != SQLITE_OK) fail(rc, "wide_sum");
}

Db::~Db() {
  for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
  if (db_) sqlite3_close_v2(db_);
}

void Db::fail(int rc, const char* what) {
  std::string msg = std::string(what) + ": " + sqlite3_errmsg(db_);
  if ((rc & 0xff) == SQLITE_CONSTRAINT) throw ConstraintError(msg);
  throw StorageError(msg);
}

void Db::exec(const char* sql) {
  char* err = nullptr;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    if ((rc & 0xff) == SQLITE_CONSTRAINT) throw ConstraintError(msg);
    throw StorageError(msg);
  }
}

sqlite3_stmt* Db::statement(const char* sql) {
  auto it = statements_.find(sql);
  if (it != statements_.end()) return it->second;
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (rc != SQLITE_OK) fail(rc, "prepare");
  statements_.emplace(sql, stmt);
  return stmt;
}

Query::Query(Db& db, const char* sql) : db_(db), stmt_(db.statement(sql)) {}

Query::~Query() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

Query& Query::bind(const std::string& v) {
  int rc = sqlite3_bind_text(stmt_, next_index_++, v.data(), static_cast<int>(v.size()),
                             SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) db_.fail(rc, "bind");
  return *this;
}

Query& Query::bind(const char* v) { return bind(std::string(v)); }

Query& Query::bind(int64_t v) {
  int rc = sqlite3_bind_int64(stmt_, next_index_++, v);
  if (rc != SQLITE_OK) db_.fail(rc, "bind");
  return *this;
}

Query& Query::bind(const std::optional<std::string>& v) {
  if (v) return bind(*v);
  int rc = sqlite3_bind_null(stmt_, next_index_++);
  if (rc != SQLITE_OK) db_.fail(rc, "bind");
  return *this;
}

Query& Query::bind(const std::optional<int64_t>& v) {
  if (v) return bind(*v);
  int rc = sqlite3_bind_null(stmt_, next_index_++);
  if (rc != SQLITE_OK) db_.fail(rc, "bind");
  return *this;
}

bool Query::next() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  db_.fail(rc, "step");
}

void Query::run() {
  while (next()) {
  }
}

std::string Query::text(int col) const {
  const unsigned char* p = sqlite3_column_text(stmt_, col);
  if (!p) return {};
  return std::string(reinterpret_cast<const char*>(p),
                     static_cast<size_t>(sqlite3_column_bytes(stmt_, col)));
}

std::optional<std::string> Query::opt_text(int col) const {
  if (sqlite3_column_type(stmt_, col) == SQLITE_NULL) return std::nullopt;
  return text(col);
}

int64_t Query::int64(int col) const { return sqlite3_column_int64(stmt_, col); }

std::optional<int64_t> Query::opt_int64(int col) const {
  if (sqlite3_column_type(stmt_, col) == SQLITE_NULL) return std::nullopt;
  return int64(col);
}

}  // namespace mv::storage::sqlite
