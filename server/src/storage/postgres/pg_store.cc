#include "storage/postgres/pg_store.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>
#include <utility>

#include "storage/idempotency_repo.h"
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
    Query q(db_,
            "SELECT fingerprint, status, body FROM idempotency_keys WHERE business_id = $1 AND "
            "key = $2");
    q.bind(business_id).bind(key);
    if (!q.next()) return std::nullopt;
    return StoredAnswerRow{q.text(0), static_cast<int>(q.int64(1)), q.text(2)};
  }

  void insert(const std::string& business_id, const std::string& key, const StoredAnswerRow& a,
              int64_t now) override {
    Query(db_,
          "INSERT INTO idempotency_keys(business_id, key, fingerprint, status, body, created_at) "
          "VALUES ($1, $2, $3, $4, $5, $6)")
        .bind(business_id)
        .bind(key)
        .bind(a.fingerprint)
        .bind(a.status)
        .bind(a.body)
        .bind(now)
        .run();
  }

 private:
  Db& db_;
};

class PgTx : public Tx {
 public:
  PgTx(Db& db, const PgEngine& engine) : db_(db), engine_(engine) {}
  // For the store's own statements, which have no repository.
  Db& db() { return db_; }

 protected:
  std::shared_ptr<void> build(std::type_index key) override { return engine_.build(key, db_); }

 private:
  Db& db_;
  const PgEngine& engine_;
};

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

}  // namespace

PgStore::PgStore(std::string url, PgEngine engine)
    : url_(std::move(url)), engine_(std::move(engine)) {
  engine_.add_repo<IdempotencyRepo, PgIdempotencyRepo>();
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

void PgStore::run(const char* begin, const std::function<void(Tx&)>& work) {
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
    pause_before_retry(tries);
  }
}

void PgStore::read(const std::function<void(Tx&)>& work) { run(kReadBegin, work); }

void PgStore::write(const std::function<void(Tx&)>& work) { run(kWriteBegin, work); }

std::string PgStore::shared_value(const std::string& name,
                                  const std::function<std::string()>& make) {
  std::string mine = make();
  std::string kept;
  run(kWriteBegin, [&](Tx& tx) {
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
