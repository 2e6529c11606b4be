/*
 * Brings a database to the schema this program knows, or throws when the database records
 * something the program lacks. The order is fixed: the record table is made, old sequence numbers
 * are translated into it, the recorded pairs are compared with the families' own, and only then
 * are the gaps filled. Every step that changes existing data holds SQLite's write lock, so several
 * processes may start on one file together.
 */
#include "storage/sqlite/migrations.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "storage/sqlite/sqlite_db.h"
#include "storage/store.h"

namespace mv::storage::sqlite {
namespace {

using Applied = std::set<std::pair<std::string, int64_t>>;

[[noreturn]] void refuse_newer(const std::string& what) {
  throw StorageError("the database was written by a newer Mercavolt service (it records " + what +
                     ", which this program does not know)");
}

bool table_exists(Db& db, const char* name) {
  Query q(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
  return q.bind(name).next();
}

// Moves the record of a database written under the one-sequence numbering
// into `family_migrations` and drops the old table, in one transaction. A
// program of that time then refuses the file (its first migration fails)
// instead of running on a schema it does not know.
void adopt_sequence_numbers(Db& db, const std::vector<FamilyMigrations>& families) {
  // IMMEDIATE takes the write lock before the table is looked for, so of two processes starting
  // together the second finds it already gone and commits nothing.
  db.exec("BEGIN IMMEDIATE");
  try {
    if (table_exists(db, "schema_migrations")) {
      std::vector<std::pair<int64_t, int64_t>> recorded;  // number, applied_at
      {
        // The inner scope resets this SELECT before the DROP TABLE below, which SQLite refuses
        // while a statement is still reading.
        Query q(db, "SELECT version, applied_at FROM schema_migrations ORDER BY version");
        while (q.next()) recorded.emplace_back(q.int64(0), q.opt_int64(1).value_or(0));
      }
      for (const auto& [number, applied_at] : recorded) {
        const FamilyMigrations* owner = nullptr;
        const Migration* match = nullptr;
        for (const auto& f : families) {
          for (const auto& m : f.migrations) {
            // Zero means the migration never had a sequence number, so it matches no recorded row.
            // For example, a migration with version 2 and released_as 5 turns the old row 5 into
            // (family, 2) with its old time.
            if (m.released_as != 0 && m.released_as == number) {
              owner = &f;
              match = &m;
            }
          }
        }
        // Throwing here rolls the transaction back, so the old table stays whole. Past this line
        // owner is set too, since both are assigned together.
        if (!match) refuse_newer("schema " + std::to_string(number));
        Query(db,
              "INSERT OR IGNORE INTO family_migrations(family, version, applied_at) "
              "VALUES (?, ?, ?)")
            .bind(owner->family)
            .bind(match->version)
            .bind(applied_at)
            .run();
      }
      db.exec("DROP TABLE schema_migrations");
    }
    db.exec("COMMIT");
  } catch (...) {
    db.exec("ROLLBACK");
    throw;
  }
}

Applied applied_migrations(Db& db) {
  Applied out;
  Query q(db, "SELECT family, version FROM family_migrations");
  while (q.next()) out.emplace(q.text(0), q.int64(1));
  return out;
}

}  // namespace

void migrate(Db& db, const std::vector<FamilyMigrations>& families) {
  db.exec(
      "CREATE TABLE IF NOT EXISTS family_migrations (family TEXT NOT NULL, "
      "version INTEGER NOT NULL, applied_at INTEGER NOT NULL DEFAULT (unixepoch()), "
      "PRIMARY KEY (family, version)) WITHOUT ROWID");
  adopt_sequence_numbers(db, families);

  Applied known;
  for (const auto& f : families) {
    for (const auto& m : f.migrations) known.emplace(f.family, m.version);
  }
  // Checked before the loop below, so no migration runs on a database that is refused.
  for (const auto& [family, version] : applied_migrations(db)) {
    if (!known.count({family, version})) {
      refuse_newer("migration " + std::to_string(version) + " of " + family);
    }
  }

  Applied applied = applied_migrations(db);
  for (const auto& f : families) {
    for (const auto& m : f.migrations) {
      // Skips without taking the write lock, which keeps an ordinary start cheap.
      if (applied.count({f.family, m.version})) continue;
      db.exec("BEGIN IMMEDIATE");
      try {
        // Another process may have applied it between our read and this lock.
        bool done = false;
        {
          Query q(db, "SELECT 1 FROM family_migrations WHERE family = ? AND version = ?");
          done = q.bind(f.family).bind(m.version).next();
        }
        if (!done) {
          // One migration may hold several statements, and exec runs them all. Its text must not
          // begin or commit a transaction, as it already runs inside one.
          db.exec(m.sql);
          // Recorded in the same transaction as the change itself, so a failure leaves neither,
          // and the next start resumes at this migration.
          Query(db, "INSERT INTO family_migrations(family, version) VALUES (?, ?)")
              .bind(f.family)
              .bind(m.version)
              .run();
        }
        db.exec("COMMIT");
      } catch (...) {
        db.exec("ROLLBACK");
        throw;
      }
    }
  }
}

}  // namespace mv::storage::sqlite
