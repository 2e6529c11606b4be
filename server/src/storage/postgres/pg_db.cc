/*
 * Runs SQL over one libpq connection and hands results back as C++ values. A Query gets its
 * prepared name from the Db when built, gathers bound values as text, sends them on the first
 * next() or run(), and reads cells from a result it owns until destroyed. Failed statements go
 * through Db::fail, which picks the exception type from the SQLSTATE. Queries on one Db share its
 * statement cache and its change count, so that count belongs to the latest one executed.
 */
#include "storage/postgres/pg_db.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstring>

namespace mv::storage::postgres {
namespace {

// SQLSTATE classes: 23 integrity constraint, 40001 serialization failure,
// 40P01 deadlock detected.
bool is_retry(const char* state) {
  return state && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0);
}

// Two characters decide: 23505 (unique violation) and 23503 (foreign key violation) both match.
bool is_constraint(const char* state) { return state && std::strncmp(state, "23", 2) == 0; }

}  // namespace

std::string with_database(const std::string& url, const std::string& name) {
  auto scheme = url.find("://");
  std::string kind = scheme == std::string::npos ? "" : url.substr(0, scheme);
  if (kind != "postgresql" && kind != "postgres") {
    throw StorageError("a PostgreSQL address must start with postgresql://");
  }
  auto query = url.find('?', scheme + 3);
  auto slash = url.find('/', scheme + 3);
  // A slash after the '?' belongs to the query, not the path: for h?a=/b after the scheme and name
  // x, the cut falls at the '?' and gives h/x?a=/b.
  if (slash == std::string::npos || (query != std::string::npos && slash > query)) {
    slash = query == std::string::npos ? url.size() : query;
  }
  std::string rest = query == std::string::npos ? "" : url.substr(query);
  return url.substr(0, slash) + "/" + name + rest;
}

Db::Db(const std::string& url) {
  conn_ = PQconnectdb(url.c_str());
  if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
    // The text is copied first because PQfinish frees the buffer it lives in. The destructor does
    // not run when a constructor throws, so the connection is closed here.
    std::string msg = conn_ ? PQerrorMessage(conn_) : "out of memory";
    PQfinish(conn_);
    conn_ = nullptr;
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
    throw StorageError("cannot connect to PostgreSQL: " + msg);
  }
  // Notices (e.g. "relation already exists, skipping") are not errors.
  PQsetNoticeProcessor(
      conn_, [](void*, const char*) {}, nullptr);
  exec("SET client_min_messages = warning");
}

Db::~Db() {
  if (conn_) PQfinish(conn_);
}

bool Db::healthy() const { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

void Db::fail(pg_result* result, const char* what) {
  std::string msg = std::string(what) + ": ";
  const char* state = nullptr;
  if (result) {
    state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    msg += PQresultErrorMessage(result);
  } else {
    msg += PQerrorMessage(conn_);
  }
  while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
  // The state points into the result, so it is classified before PQclear frees it.
  bool retry = is_retry(state);
  bool constraint = is_constraint(state);
  PQclear(result);
  if (retry) throw RetryTransaction(msg);
  if (constraint) throw ConstraintError(msg);
  throw StorageError(msg);
}

void Db::exec(const char* sql) {
  PGresult* r = PQexec(conn_, sql);
  ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
  // Rows are accepted too, so a SELECT run for its effect, such as taking an advisory lock,
  // passes.
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) fail(r, "exec");
  PQclear(r);
}

const std::string& Db::statement(const char* sql) {
  auto it = statements_.find(sql);
  if (it != statements_.end()) return it->second;
  // Entries are never removed, so the size gives an unused name: mv1, then mv2.
  std::string name = "mv" + std::to_string(statements_.size() + 1);
  PGresult* r = PQprepare(conn_, name.c_str(), sql, 0, nullptr);
  if (!r || PQresultStatus(r) != PGRES_COMMAND_OK) fail(r, "prepare");
  PQclear(r);
  // Map nodes do not move on later inserts, so the reference a Query keeps stays valid while the
  // Db lives.
  return statements_.emplace(sql, std::move(name)).first->second;
}

Query::Query(Db& db, const char* sql) : db_(db), name_(db.statement(sql)) {}

Query::~Query() { PQclear(result_); }

Query& Query::bind(const std::string& v) {
  params_.emplace_back(v);
  return *this;
}

Query& Query::bind(const char* v) { return bind(std::string(v)); }

Query& Query::bind(int64_t v) {
  params_.emplace_back(std::to_string(v));
  return *this;
}

Query& Query::bind(const std::optional<std::string>& v) {
  params_.push_back(v);
  return *this;
}

Query& Query::bind(const std::optional<int64_t>& v) {
  if (v) return bind(*v);
  params_.emplace_back(std::nullopt);
  return *this;
}

void Query::execute() {
  std::vector<const char*> values;
  std::vector<int> lengths;
  values.reserve(params_.size());
  lengths.reserve(params_.size());
  for (const auto& p : params_) {
    // A null pointer sends SQL NULL, while an empty string stays an empty value. The pointers lead
    // into params_, which must not change before the call returns.
    values.push_back(p ? p->c_str() : nullptr);
    lengths.push_back(p ? static_cast<int>(p->size()) : 0);
  }
  result_ = PQexecPrepared(db_.conn_, name_.c_str(), static_cast<int>(values.size()), values.data(),
                           lengths.data(), nullptr, 0);
  ExecStatusType st = result_ ? PQresultStatus(result_) : PGRES_FATAL_ERROR;
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
    PGresult* failed = result_;
    // Cleared first because fail frees the result and throws; the destructor would otherwise free
    // it again.
    result_ = nullptr;
    db_.fail(failed, "query");
  }
  rows_ = PQntuples(result_);
  const char* affected = PQcmdTuples(result_);
  int64_t n = 0;
  if (affected && *affected) std::from_chars(affected, affected + std::strlen(affected), n);
  db_.changes_ = n;
}

bool Query::next() {
  if (!result_) execute();
  // row_ starts at -1, so two rows give 0, then 1, then false, and further calls stay false.
  if (row_ + 1 >= rows_) {
    row_ = rows_;
    return false;
  }
  ++row_;
  return true;
}

void Query::run() {
  // The kept result marks the statement as sent, so a repeated run() does nothing.
  if (!result_) execute();
}

int64_t Query::changes() const { return db_.changes_; }

std::string Query::text(int col) const {
  if (PQgetisnull(result_, row_, col)) return {};
  return std::string(PQgetvalue(result_, row_, col),
                     static_cast<size_t>(PQgetlength(result_, row_, col)));
}

std::optional<std::string> Query::opt_text(int col) const {
  if (PQgetisnull(result_, row_, col)) return std::nullopt;
  return text(col);
}

int64_t Query::int64(int col) const {
  if (PQgetisnull(result_, row_, col)) return 0;
  const char* v = PQgetvalue(result_, row_, col);
  int len = PQgetlength(result_, row_, col);
  int64_t out = 0;
  // Parsing stops at the first non-digit, so "12.75" gives 12.
  auto [end, ec] = std::from_chars(v, v + len, out);
  // A numeric with a fraction (an AVG, say) reads as its whole part; booleans as 0/1.
  if (ec != std::errc() && len > 0 && (v[0] == 't' || v[0] == 'f')) return v[0] == 't' ? 1 : 0;
  // On overflow from_chars leaves out at 0, which would pass for a real value.
  if (ec == std::errc::result_out_of_range) {
    throw StorageError(std::string("a whole number out of range was read: ") + std::string(v, len));
  }
  return out;
}

std::optional<int64_t> Query::opt_int64(int col) const {
  // Tested here because int64 turns NULL into 0.
  if (PQgetisnull(result_, row_, col)) return std::nullopt;
  return int64(col);
}

}  // namespace mv::storage::postgres
