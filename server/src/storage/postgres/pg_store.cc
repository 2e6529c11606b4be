#include "storage/postgres/pg_store.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <thread>
#include <utility>

#include "storage/attempt_repo.h"
#include "storage/idempotency_repo.h"
#include "storage/idempotency_rows.h"
#include "storage/postgres/pg_db.h"
#include "storage/postgres/pg_migrations.h"

namespace mv::storage::postgres {
namespace {

// ---- idempotency ----------------------------------------------------------

class PgIdempotencyRepo : public IdempotencyRepo {
 public:
  explicit PgIdempotencyRepo(Db& db) : db_(db) {}

  std::optional<StoredAnswerRow> find(const std::string& business_id,
                                      const std::string& key) override {
    Query q(db_, "SELECT " MV_STORED_ANSWER_COLUMNS
                 " FROM idempotency_keys WHERE business_id = $1 AND key = $2");
    q.bind(business_id).bind(key);
    if (!q.next()) return std::nullopt;
    return read_stored_answer(q);
  }

  void insert(const std::string& business_id, const std::string& key, const StoredAnswerRow& a,
              int64_t now) override {
    Query q(db_, "INSERT INTO idempotency_keys(" MV_IDEMPOTENCY_KEY_COLUMNS
                 ") VALUES ($1,$2,$3,$4,$5,$6)");
    bind_idempotency_key(q, business_id, key, a, now).run();
  }

 private:
  Db& db_;
};

// ---- attempt counts -------------------------------------------------------

class PgAttemptRepo : public AttemptRepo {
 public:
  explicit PgAttemptRepo(Db& db) : db_(db) {}

  // FOR UPDATE: a second instance updating the same key waits, then fails
  // to serialize and runs its whole update again on the new count.
  std::optional<AttemptRow> find(const std::string& key) override {
    Query q(db_, "SELECT count, first_at, last_at FROM attempt_counts WHERE key = $1 FOR UPDATE");
    q.bind(key);
    if (!q.next()) return std::nullopt;
    return AttemptRow{static_cast<int>(q.int64(0)), q.int64(1), q.int64(2)};
  }

  void put(const std::string& key, const AttemptRow& row) override {
    Query(db_,
          "INSERT INTO attempt_counts(key, count, first_at, last_at) VALUES ($1, $2, $3, "
          "$4) ON CONFLICT (key) DO UPDATE SET count = excluded.count, first_at = "
          "excluded.first_at, last_at = excluded.last_at")
        .bind(key)
        .bind(row.count)
        .bind(row.first_ms)
        .bind(row.last_ms)
        .run();
  }

  void remove(const std::string& key) override {
    Query(db_, "DELETE FROM attempt_counts WHERE key = $1").bind(key).run();
  }

  void remove_untouched_before(int64_t before) override {
    Query(db_, "DELETE FROM attempt_counts WHERE last_at < $1").bind(before).run();
  }

 private:
  Db& db_;
};

using PgTx = EngineTx<Db, PgEngine>;

// The store's own tables, migrated before the families' as family "storage".
const Migration kStorageMigrations[] = {
    {1,
     "CREATE TABLE service_values (name TEXT COLLATE \"C\" PRIMARY KEY, "
     "value TEXT NOT NULL)"},
};

// A short random pause before the next try, growing with the tries so far, so
// two writers that keep colliding drift apart.
void pause_before_retry(int tries) {
  thread_local std::minstd_rand random{std::random_device{}()};
  int most_ms = std::min(1 << std::min(tries, 6), 50);
  std::uniform_int_distribution<int> pick(1, most_ms);
  std::this_thread::sleep_for(std::chrono::milliseconds(pick(random)));
}

constexpr const char* kReadBegin = "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY";
constexpr const char* kWriteBegin = "BEGIN ISOLATION LEVEL SERIALIZABLE";
// A lane's writers run one at a time and each begins after the previous one
// committed, and the work touches no other business's records, so a snapshot
// of its own is enough: SERIALIZABLE would add only false conflicts with other
// businesses' writers that share an index page or a small table.
constexpr const char* kLaneWriteBegin = "BEGIN ISOLATION LEVEL REPEATABLE READ";

}  // namespace

PgStore::PgStore(std::string url, PgEngine engine)
    : url_(std::move(url)), engine_(std::move(engine)) {
  engine_.add_repo<IdempotencyRepo, PgIdempotencyRepo>();
  engine_.add_repo<AttemptRepo, PgAttemptRepo>();
  std::vector<FamilyMigrations> families;
  families.push_back({"storage", {std::begin(kStorageMigrations), std::end(kStorageMigrations)}});
  for (const auto& f : engine_.migrations()) families.push_back(f);
  auto db = std::make_unique<Db>(url_);
  migrate(*db, families);
  release(std::move(db));
}

PgStore::~PgStore() = default;

std::unique_ptr<Db> PgStore::acquire() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    while (!idle_.empty()) {
      auto db = std::move(idle_.back());
      idle_.pop_back();
      if (db->healthy()) return db;
    }
  }
  return std::make_unique<Db>(url_);
}

void PgStore::release(std::unique_ptr<Db> db) {
  std::lock_guard<std::mutex> lock(mutex_);
  idle_.push_back(std::move(db));
}

void PgStore::attempt(const char* begin, const std::function<void(Tx&)>& work) {
  auto db = acquire();
  db->exec(begin);
  try {
    PgTx tx(*db, engine_);
    work(tx);
    db->exec("COMMIT");
  } catch (...) {
    // A connection that was lost, or whose rollback failed, is in an unknown
    // state: it is dropped (closed with `db`) instead of going back to the pool.
    bool reusable = false;
    if (db->healthy()) {
      try {
        db->exec("ROLLBACK");
        reusable = true;
      } catch (const StorageError&) {
        reusable = false;
      }
    }
    if (reusable) release(std::move(db));
    throw;
  }
  release(std::move(db));
}

void PgStore::run(const char* begin, const std::function<void(Tx&)>& work, bool lane) {
  // First tries run side by side; after a collision the writer waits for the
  // lane, where it can only collide with first tries and other instances.
  // The attempt has rolled back by then, so it holds no row a lane holder
  // could wait for.
  std::unique_lock<std::mutex> in_lane(retry_lane_, std::defer_lock);
  for (int tries = 1;; ++tries) {
    try {
      attempt(begin, work);
      return;
    } catch (const RetryTransaction& e) {
      if (tries >= kWriteTries) {
        throw StorageError(std::string("a transaction kept conflicting with concurrent ones (") +
                           e.what() + ")");
      }
    }
    if (lane && !in_lane.owns_lock()) {
      in_lane.lock();  // the wait for the lane is the pause
    } else {
      pause_before_retry(tries);
    }
  }
}

namespace {

// The advisory-lock key of a lane. Two lanes that share a key only queue
// together, which costs time and never correctness.
int64_t lane_key(const std::string& lane) {
  uint64_t hash = 14695981039346656037ULL;  // FNV-1a
  for (unsigned char c : lane) {
    hash ^= c;
    hash *= 1099511628211ULL;
  }
  return static_cast<int64_t>(hash);
}

// Ends a failed transaction on `db`; false when `db` cannot be used again.
bool roll_back(Db& db) {
  if (!db.healthy()) return false;
  try {
    db.exec("ROLLBACK");
    return true;
  } catch (const StorageError&) {
    return false;
  }
}

}  // namespace

void PgStore::write_holding_lane(Db& db, const std::function<void(Tx&)>& work) {
  for (int tries = 1;; ++tries) {
    db.exec(kLaneWriteBegin);
    try {
      PgTx tx(db, engine_);
      work(tx);
      db.exec("COMMIT");
      return;
    } catch (const RetryTransaction& e) {
      // Only a write outside the lanes (a sign-in, a registration) can
      // collide here, over a row both change.
      if (!roll_back(db)) throw;
      if (tries >= kWriteTries) {
        throw StorageError(std::string("a transaction kept conflicting with concurrent ones (") +
                           e.what() + ")");
      }
    } catch (...) {
      roll_back(db);
      throw;
    }
    pause_before_retry(tries);
  }
}

void PgStore::write_in_lane(const std::string& lane, const std::function<void(Tx&)>& work) {
  if (lane.empty()) {
    write(work);
    return;
  }
  auto db = acquire();
  const int64_t key = lane_key(lane);
  Query(*db, "SELECT pg_advisory_lock($1::bigint)").bind(key).next();
  auto unlock_and_release = [&] {
    // A connection that was lost took its lock with it; one whose unlock
    // fails is dropped, and closing it frees the lock.
    if (!db->healthy()) return;
    try {
      Query(*db, "SELECT pg_advisory_unlock($1::bigint)").bind(key).next();
    } catch (const StorageError&) {
      return;
    }
    release(std::move(db));
  };
  try {
    write_holding_lane(*db, work);
  } catch (...) {
    unlock_and_release();
    throw;
  }
  unlock_and_release();
}

void PgStore::read(const std::function<void(Tx&)>& work) { run(kReadBegin, work, false); }

void PgStore::write(const std::function<void(Tx&)>& work) { run(kWriteBegin, work, true); }

std::string PgStore::shared_value(const std::string& name,
                                  const std::function<std::string()>& make) {
  std::string mine = make();
  std::string kept;
  write([&](Tx& tx) {
    Db& db = static_cast<PgTx&>(tx).db();
    Query(db,
          "INSERT INTO service_values(name, value) VALUES ($1, $2) ON CONFLICT (name) DO NOTHING")
        .bind(name)
        .bind(mine)
        .run();
    Query q(db, "SELECT value FROM service_values WHERE name = $1");
    q.bind(name);
    if (!q.next()) throw StorageError("the shared value " + name + " was not kept");
    kept = q.text(0);
  });
  return kept;
}

}  // namespace mv::storage::postgres
