// The PostgreSQL store itself, on the server MV_TEST_DATABASE_URL names:
// migrations shared by instances starting together, writers that conflict,
// the refusal of a database a newer program wrote, and the pool's handling of
// a connection that went away.
#include "storage/postgres/pg_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "storage/postgres/pg_db.h"
#include "storage/postgres/pg_engine.h"
#include "test_support.h"

namespace mv::test {
namespace {

using storage::postgres::Db;
using storage::postgres::PgEngine;
using storage::postgres::PgStore;
using storage::postgres::Query;

// A repository of the tests' own: whatever SQL a test hands it, on the
// transaction's connection.
class SqlRepo {
 public:
  virtual ~SqlRepo() = default;
  virtual Db& db() = 0;
};

class PgSqlRepo : public SqlRepo {
 public:
  explicit PgSqlRepo(Db& db) : db_(db) {}
  Db& db() override { return db_; }

 private:
  Db& db_;
};

PgEngine engine_with(const std::vector<storage::postgres::FamilyMigrations>& families) {
  PgEngine engine;
  engine.add_repo<SqlRepo, PgSqlRepo>();
  for (const auto& f : families) engine.add_migrations(f.family, f.migrations);
  return engine;
}

// Two families; running any of these twice fails (the tables exist).
PgEngine counters_engine() {
  return engine_with({{"first",
                       {{1, "CREATE TABLE counters (id TEXT PRIMARY KEY, n BIGINT NOT NULL)"},
                        {2, "INSERT INTO counters VALUES ('a', 0), ('b', 0)"}}},
                      {"second", {{1, "CREATE TABLE amounts (v BIGINT)"}}}});
}

int64_t count_of(Db& db, const char* sql) {
  Query q(db, sql);
  return q.next() ? q.int64(0) : -1;
}

class PgStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!on_postgres()) GTEST_SKIP() << "MV_TEST_DATABASE_URL is not set";
    db_ = std::make_unique<TestDatabase>();
  }

  std::unique_ptr<TestDatabase> db_;
};

TEST_F(PgStoreTest, InstancesStartingTogetherMigrateOnce) {
  constexpr int kInstances = 4;
  std::vector<std::thread> starting;
  starting.reserve(kInstances);
  std::atomic<int> opened{0};
  std::vector<std::string> errors(kInstances);
  for (int i = 0; i < kInstances; ++i) {
    starting.emplace_back([&, i] {
      try {
        PgStore store(db_->url(), counters_engine());
        ++opened;
      } catch (const std::exception& e) {
        errors[i] = e.what();
      }
    });
  }
  for (auto& t : starting) t.join();
  for (const auto& e : errors) EXPECT_EQ(e, "");
  EXPECT_EQ(opened, kInstances);

  Db db(db_->url());
  EXPECT_EQ(count_of(db, "SELECT count(*) FROM family_migrations WHERE family = 'first'"), 2);
  EXPECT_EQ(count_of(db, "SELECT count(*) FROM family_migrations WHERE family = 'second'"), 1);
  EXPECT_EQ(count_of(db, "SELECT count(*) FROM counters"), 2);
}

TEST_F(PgStoreTest, ADatabaseWithAMigrationThisProgramDoesNotKnowIsRefused) {
  { PgStore newer(db_->url(), counters_engine()); }
  // The same families, as an older program knew them: without "first" 2.
  auto older = [] {
    return engine_with(
        {{"first", {{1, "CREATE TABLE counters (id TEXT PRIMARY KEY, n BIGINT NOT NULL)"}}},
         {"second", {{1, "CREATE TABLE amounts (v BIGINT)"}}}});
  };
  try {
    PgStore store(db_->url(), older());
    ADD_FAILURE() << "an older program opened the database";
  } catch (const storage::StorageError& e) {
    EXPECT_STREQ(e.what(),
                 "the database was written by a newer Mercavolt service (it records migration 2 "
                 "of first, which this program does not know)");
  }
  // Still usable by the program that wrote it, with nothing run twice.
  PgStore again(db_->url(), counters_engine());
  again.read([](storage::Tx& tx) {
    EXPECT_EQ(count_of(tx.get<SqlRepo>().db(), "SELECT count(*) FROM counters"), 2);
  });
}

// Both writers read the counter before either writes it: under SERIALIZABLE
// one of them must fail, and the store runs it again on the new value.
TEST_F(PgStoreTest, ConflictingWritersAreRetriedAndBothCount) {
  PgStore store(db_->url(), counters_engine());
  std::mutex mutex;
  std::condition_variable changed;
  int first_reads = 0;
  std::atomic<int> attempts{0};
  auto increment = [&] {
    bool first_attempt = true;
    store.write([&](storage::Tx& tx) {
      ++attempts;
      Db& db = tx.get<SqlRepo>().db();
      int64_t n = count_of(db, "SELECT n FROM counters WHERE id = 'a'");
      if (first_attempt) {
        first_attempt = false;
        std::unique_lock lock(mutex);
        ++first_reads;
        changed.notify_all();
        changed.wait(lock, [&] { return first_reads == 2; });
      }
      Query(db, "UPDATE counters SET n = $1 WHERE id = 'a'").bind(n + 1).run();
    });
  };
  std::thread one(increment);
  std::thread two(increment);
  one.join();
  two.join();
  store.read([](storage::Tx& tx) {
    EXPECT_EQ(count_of(tx.get<SqlRepo>().db(), "SELECT n FROM counters WHERE id = 'a'"), 2);
  });
  EXPECT_GE(attempts, 3);
}

TEST_F(PgStoreTest, AWriteThatNeverStopsConflictingFailsAsAStorageError) {
  PgStore store(db_->url(), counters_engine());
  int attempts = 0;
  try {
    store.write([&](storage::Tx&) {
      ++attempts;
      throw storage::postgres::RetryTransaction("could not serialize access");
    });
    ADD_FAILURE() << "the write succeeded";
  } catch (const storage::postgres::RetryTransaction&) {
    ADD_FAILURE() << "the retry was handed to the caller";
  } catch (const storage::StorageError&) {
  }
  EXPECT_EQ(attempts, PgStore::kWriteTries);
}

TEST_F(PgStoreTest, AFailedWriteKeepsNothingAndALostConnectionIsNotReused) {
  PgStore store(db_->url(), counters_engine());
  EXPECT_THROW(store.write([](storage::Tx& tx) {
    Db& db = tx.get<SqlRepo>().db();
    Query(db, "UPDATE counters SET n = 7 WHERE id = 'b'").run();
    Query(db, "INSERT INTO counters VALUES ('a', 1)").run();  // a duplicate key
  }),
               storage::ConstraintError);
  // The connection this write ran on is killed from inside a transaction.
  EXPECT_THROW(store.write([](storage::Tx& tx) {
    Query(tx.get<SqlRepo>().db(), "SELECT pg_terminate_backend(pg_backend_pid())").run();
  }),
               storage::StorageError);
  // Each of these would fail on a dead connection taken from the pool.
  for (int i = 0; i < 3; ++i) {
    store.write([](storage::Tx& tx) {
      Query(tx.get<SqlRepo>().db(), "UPDATE counters SET n = n + 1 WHERE id = 'a'").run();
    });
  }
  store.read([](storage::Tx& tx) {
    Db& db = tx.get<SqlRepo>().db();
    EXPECT_EQ(count_of(db, "SELECT n FROM counters WHERE id = 'b'"), 0);
    EXPECT_EQ(count_of(db, "SELECT n FROM counters WHERE id = 'a'"), 3);
  });
}

TEST_F(PgStoreTest, ReadsCannotWrite) {
  PgStore store(db_->url(), counters_engine());
  EXPECT_THROW(store.read([](storage::Tx& tx) {
    Query(tx.get<SqlRepo>().db(), "UPDATE counters SET n = 5").run();
  }),
               storage::StorageError);
}

TEST_F(PgStoreTest, WideSumClampsToTheWholeNumberRangeAndSkipsNulls) {
  PgStore store(db_->url(), counters_engine());
  struct Case {
    std::vector<std::optional<int64_t>> values;
    int64_t sum;
  };
  const int64_t most = std::numeric_limits<int64_t>::max();
  const int64_t least = std::numeric_limits<int64_t>::min();
  const Case cases[] = {
      {{}, 0},
      {{std::nullopt}, 0},
      {{5, std::nullopt, -2}, 3},
      {{most, 1}, most},
      {{most, most, -most}, most},  // clamped at the end, not on the way
      {{least, -1}, least},
      {{most, least}, -1},
  };
  for (const auto& c : cases) {
    int64_t sum = 0;
    store.write([&](storage::Tx& tx) {
      Db& db = tx.get<SqlRepo>().db();
      Query(db, "DELETE FROM amounts").run();
      for (const auto& v : c.values) Query(db, "INSERT INTO amounts VALUES ($1)").bind(v).run();
      sum = count_of(db, "SELECT wide_sum(v) FROM amounts");
    });
    EXPECT_EQ(sum, c.sum) << ::testing::PrintToString(c.values);
  }
}

TEST_F(PgStoreTest, EveryInstanceGetsTheValueTheFirstOneKept) {
  PgStore one(db_->url(), counters_engine());
  PgStore two(db_->url(), counters_engine());
  std::string first = one.shared_value("service_key", [] { return std::string("from one"); });
  std::string second = two.shared_value("service_key", [] { return std::string("from two"); });
  EXPECT_EQ(first, "from one");
  EXPECT_EQ(second, "from one");
}

}  // namespace
}  // namespace mv::test
