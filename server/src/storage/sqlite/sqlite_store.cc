#include "storage/sqlite/sqlite_store.h"

#include <utility>

#include "storage/attempt_repo.h"
#include "storage/idempotency_repo.h"
#include "storage/idempotency_rows.h"
#include "storage/sqlite/migrations.h"
#include "storage/sqlite/sqlite_db.h"

namespace mv::storage::sqlite {
namespace {

// ---- idempotency ----------------------------------------------------------

class SqliteIdempotencyRepo : public IdempotencyRepo {
 public:
  explicit SqliteIdempotencyRepo(Db& db) : db_(db) {}

  std::optional<StoredAnswerRow> find(const std::string& business_id,
                                      const std::string& key) override {
    Query q(db_, "SELECT " MV_STORED_ANSWER_COLUMNS
                 " FROM idempotency_keys WHERE business_id = ? AND key = ?");
    q.bind(business_id).bind(key);
    if (!q.next()) return std::nullopt;
    return read_stored_answer(q);
  }

  void insert(const std::string& business_id, const std::string& key, const StoredAnswerRow& a,
              int64_t now) override {
    Query q(db_,
            "INSERT INTO idempotency_keys(" MV_IDEMPOTENCY_KEY_COLUMNS ") VALUES (?,?,?,?,?,?)");
    bind_idempotency_key(q, business_id, key, a, now).run();
  }

 private:
  Db& db_;
};

// ---- attempt counts -------------------------------------------------------

class SqliteAttemptRepo : public AttemptRepo {
 public:
  explicit SqliteAttemptRepo(Db& db) : db_(db) {}

  // Writers run one at a time, so the count read is the count written over.
  std::optional<AttemptRow> find(const std::string& key) override {
    Query q(db_, "SELECT count, first_at, last_at FROM attempt_counts WHERE key = ?");
    q.bind(key);
    if (!q.next()) return std::nullopt;
    return AttemptRow{static_cast<int>(q.int64(0)), q.int64(1), q.int64(2)};
  }

  void put(const std::string& key, const AttemptRow& row) override {
    Query(db_,
          "INSERT INTO attempt_counts(key, count, first_at, last_at) VALUES (?, ?, ?, ?) "
          "ON CONFLICT (key) DO UPDATE SET count = excluded.count, first_at = "
          "excluded.first_at, last_at = excluded.last_at")
        .bind(key)
        .bind(row.count)
        .bind(row.first_ms)
        .bind(row.last_ms)
        .run();
  }

  void remove(const std::string& key) override {
    Query(db_, "DELETE FROM attempt_counts WHERE key = ?").bind(key).run();
  }

  void remove_untouched_before(int64_t before) override {
    Query(db_, "DELETE FROM attempt_counts WHERE last_at < ?").bind(before).run();
  }

 private:
  Db& db_;
};

using SqliteTx = EngineTx<Db, SqliteEngine>;

}  // namespace

SqliteStore::SqliteStore(std::string path, SqliteEngine engine)
    : path_(std::move(path)), engine_(std::move(engine)) {
  engine_.add_repo<IdempotencyRepo, SqliteIdempotencyRepo>();
  engine_.add_repo<AttemptRepo, SqliteAttemptRepo>();
  auto db = std::make_unique<Db>(path_);
  migrate(*db, engine_.migrations());
  release(std::move(db), false);
}

SqliteStore::~SqliteStore() = default;

std::unique_ptr<Db> SqliteStore::acquire(bool mapped) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto& idle = mapped ? idle_mapped_ : idle_;
    if (!idle.empty()) {
      auto db = std::move(idle.back());
      idle.pop_back();
      return db;
    }
  }
  return std::make_unique<Db>(path_, mapped);
}

void SqliteStore::release(std::unique_ptr<Db> db, bool mapped) {
  std::lock_guard<std::mutex> lock(mutex_);
  (mapped ? idle_mapped_ : idle_).push_back(std::move(db));
}

void SqliteStore::run(const char* begin, bool mapped, const std::function<void(Tx&)>& work) {
  auto db = acquire(mapped);
  db->exec(begin);
  try {
    SqliteTx tx(*db, engine_);
    work(tx);
    db->exec("COMMIT");
  } catch (...) {
    try {
      db->exec("ROLLBACK");
    } catch (...) {
      // The connection is in an unknown state: drop it rather than reuse it.
      throw;
    }
    release(std::move(db), mapped);
    throw;
  }
  release(std::move(db), mapped);
}

void SqliteStore::read(const std::function<void(Tx&)>& work) { run("BEGIN", false, work); }

void SqliteStore::read_scan(const std::function<void(Tx&)>& work) { run("BEGIN", true, work); }

// IMMEDIATE takes the write lock up front, so two writers never deadlock on
// upgrading a read lock. Writers of this process queue in arrival order first:
// SQLite's busy handler polls with growing sleeps, and with a dozen writers
// waiting one of them could miss its chance for seconds. The busy timeout
// still covers another process holding the database.
void SqliteStore::write(const std::function<void(Tx&)>& work) {
  std::unique_lock lock(turn_mutex_);
  uint64_t mine = next_turn_++;
  turn_changed_.wait(lock, [&] { return serving_ == mine; });
  lock.unlock();
  struct Done {
    SqliteStore& store;
    ~Done() {
      std::lock_guard next(store.turn_mutex_);
      ++store.serving_;
      store.turn_changed_.notify_all();
    }
  } done{*this};
  run("BEGIN IMMEDIATE", false, work);
}

}  // namespace mv::storage::sqlite