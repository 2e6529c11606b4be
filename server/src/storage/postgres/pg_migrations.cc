#include "storage/postgres/pg_migrations.h"

#include <functional>
#include <set>
#include <string>
#include <utility>

#include "storage/postgres/pg_db.h"
#include "storage/store.h"

namespace mv::storage::postgres {
namespace {

// Any fixed number will do as long as nothing else on the database takes the
// same advisory lock; this one spells "MVMIGRAT" in ASCII.
constexpr const char* kLock = "SELECT pg_advisory_lock(5572726566042091860)";
constexpr const char* kUnlock = "SELECT pg_advisory_unlock(5572726566042091860)";

using Applied = std::set<std::pair<std::string, int64_t>>;

[[noreturn]] void refuse_newer(const std::string& what) {
  throw StorageError("the database was written by a newer Mercavolt service (it records " + what +
                     ", which this program does not know)");
}

// A SUM that cannot fail: PostgreSQL's SUM over bigint gives numeric, and a
// cast of a total past 64 bits back to bigint would stop the whole report. The
// running total is numeric (unbounded); the answer is clamped to the bigint
// range, 0 over no rows, as the SQLite function answers. Declared over
// numeric so it takes smallint, integer, bigint and numeric arguments alike
// (a fraction rounds to the nearest whole number).
constexpr const char* kWideSum = R"sql(
CREATE FUNCTION wide_sum_step(numeric, numeric) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS 'SELECT $1 + $2';
CREATE FUNCTION wide_sum_final(numeric) RETURNS bigint
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS
  'SELECT LEAST(GREATEST(round($1), -9223372036854775808), 9223372036854775807)::bigint';
CREATE AGGREGATE wide_sum(numeric) (
  SFUNC = wide_sum_step, STYPE = numeric, INITCOND = '0',
  FINALFUNC = wide_sum_final, COMBINEFUNC = wide_sum_step, PARALLEL = SAFE);
)sql";

void in_transaction(Db& db, const std::function<void()>& work) {
  db.exec("BEGIN");
  try {
    work();
    db.exec("COMMIT");
  } catch (...) {
    if (db.healthy()) db.exec("ROLLBACK");
    throw;
  }
}

Applied applied_migrations(Db& db) {
  Applied out;
  Query q(db, "SELECT family, version FROM family_migrations");
  while (q.next()) out.emplace(q.text(0), q.int64(1));
  return out;
}

void migrate_locked(Db& db, const std::vector<FamilyMigrations>& families) {
  in_transaction(db, [&] {
    Query q(db,
            "SELECT 1 FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
            "WHERE p.proname = 'wide_sum' AND n.nspname = current_schema()");
    if (!q.next()) db.exec(kWideSum);
    db.exec(
        "CREATE TABLE IF NOT EXISTS family_migrations (family TEXT COLLATE \"C\" NOT NULL, "
        "version BIGINT NOT NULL, "
        "applied_at BIGINT NOT NULL DEFAULT (extract(epoch FROM now())::bigint), "
        "PRIMARY KEY (family, version))");
  });

  Applied known;
  for (const auto& f : families) {
    for (const auto& m : f.migrations) known.emplace(f.family, m.version);
  }
  Applied applied = applied_migrations(db);
  for (const auto& [family, version] : applied) {
    if (!known.count({family, version})) {
      refuse_newer("migration " + std::to_string(version) + " of " + family);
    }
  }
  for (const auto& f : families) {
    for (const auto& m : f.migrations) {
      if (applied.count({f.family, m.version})) continue;
      in_transaction(db, [&] {
        db.exec(m.sql);
        Query(db, "INSERT INTO family_migrations(family, version) VALUES ($1, $2)")
            .bind(f.family)
            .bind(m.version)
            .run();
      });
    }
  }
}

}  // namespace

void migrate(Db& db, const std::vector<FamilyMigrations>& families) {
  db.exec(kLock);
  try {
    migrate_locked(db, families);
  } catch (...) {
    // A lost connection has released the lock with it.
    if (db.healthy()) db.exec(kUnlock);
    throw;
  }
  db.exec(kUnlock);
}

}  // namespace mv::storage::postgres
