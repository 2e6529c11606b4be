#include "storage/sqlite/migrations.h"

#include <string>

#include "storage/repositories.h"
#include "storage/sqlite/sqlite_db.h"
#include "storage/sqlite/sqlite_document_repo.h"
#include "storage/sqlite/sqlite_inventory_repo.h"
#include "storage/sqlite/sqlite_sale_repo.h"

namespace mv::storage::sqlite {

const std::vector<Migration>& migrations() {
  static const std::vector<Migration> all = {
      {1, R"SQL(
CREATE TABLE businesses (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  email TEXT NOT NULL,
  phone TEXT NOT NULL,
  address TEXT NOT NULL DEFAULT '',
  business_type TEXT NOT NULL,
  website TEXT NOT NULL DEFAULT '',
  contact_email TEXT NOT NULL DEFAULT '',
  contact_phone TEXT NOT NULL DEFAULT '',
  logo TEXT NOT NULL DEFAULT '',
  owner_signature TEXT NOT NULL DEFAULT '',
  brand_colors TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL
);

CREATE TABLE branches (
  id TEXT PRIMARY KEY,
  business_id TEXT NOT NULL REFERENCES businesses(id),
  branch_name TEXT NOT NULL,
  location TEXT NOT NULL,
  address TEXT NOT NULL DEFAULT '',
  email TEXT NOT NULL DEFAULT '',
  phone TEXT NOT NULL DEFAULT '',
  status TEXT NOT NULL DEFAULT 'active',
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  deleted_at INTEGER
);
CREATE INDEX branches_by_business ON branches(business_id, created_at);

CREATE TABLE users (
  id TEXT PRIMARY KEY,
  business_id TEXT NOT NULL REFERENCES businesses(id),
  name TEXT NOT NULL,
  email TEXT NOT NULL,
  phone TEXT NOT NULL DEFAULT '',
  role TEXT NOT NULL,
  branch_id TEXT REFERENCES branches(id),
  status TEXT NOT NULL DEFAULT 'active',
  password_hash TEXT NOT NULL,
  require_password_change INTEGER NOT NULL DEFAULT 0,
  referral_code TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  deleted_at INTEGER
);
-- Sign-in is by e-mail alone, so a live e-mail names one account everywhere.
CREATE UNIQUE INDEX users_live_email ON users(email) WHERE deleted_at IS NULL;
CREATE UNIQUE INDEX users_referral_code ON users(referral_code);
CREATE INDEX users_by_business ON users(business_id, created_at);

CREATE TABLE user_permissions (
  user_id TEXT NOT NULL REFERENCES users(id),
  permission TEXT NOT NULL,
  granted INTEGER NOT NULL,
  PRIMARY KEY (user_id, permission)
) WITHOUT ROWID;

CREATE TABLE categories (
  id TEXT PRIMARY KEY,
  business_id TEXT NOT NULL REFERENCES businesses(id),
  name TEXT NOT NULL,
  description TEXT NOT NULL DEFAULT '',
  is_active INTEGER NOT NULL DEFAULT 1,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE UNIQUE INDEX categories_name ON categories(business_id, name COLLATE NOCASE);

CREATE TABLE session_families (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id),
  revoked INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL
);
CREATE INDEX session_families_by_user ON session_families(user_id);

CREATE TABLE refresh_tokens (
  id TEXT PRIMARY KEY,
  family_id TEXT NOT NULL REFERENCES session_families(id),
  user_id TEXT NOT NULL REFERENCES users(id),
  business_id TEXT NOT NULL REFERENCES businesses(id),
  token_hash TEXT NOT NULL UNIQUE,
  expires_at INTEGER NOT NULL,
  rotated_at INTEGER
);
CREATE INDEX refresh_tokens_by_family ON refresh_tokens(family_id);

CREATE TABLE access_tokens (
  token_hash TEXT PRIMARY KEY,
  family_id TEXT NOT NULL REFERENCES session_families(id),
  user_id TEXT NOT NULL REFERENCES users(id),
  business_id TEXT NOT NULL REFERENCES businesses(id),
  expires_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX access_tokens_by_family ON access_tokens(family_id);

CREATE TABLE password_resets (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL UNIQUE REFERENCES users(id),
  code_hash TEXT NOT NULL,
  expires_at INTEGER NOT NULL,
  attempts INTEGER NOT NULL DEFAULT 0,
  used INTEGER NOT NULL DEFAULT 0
);

-- The first answer to a write carrying an Idempotency-Key, kept so that a
-- repeat of it is answered the same without being performed again.
CREATE TABLE idempotency_keys (
  business_id TEXT NOT NULL REFERENCES businesses(id),
  key TEXT NOT NULL,
  fingerprint TEXT NOT NULL,
  status INTEGER NOT NULL,
  body TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  PRIMARY KEY (business_id, key)
) WITHOUT ROWID;
)SQL"},
      {2, inventory_schema_sql()},
      {3, sales_schema_sql()},
      {4, inventory_search_scopes_sql()},
      {5, documents_schema_sql()},
      {6, alert_dismissals_schema_sql()},
  };
  return all;
}

void migrate(Db& db) {
  db.exec(
      "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, "
      "applied_at INTEGER NOT NULL DEFAULT (unixepoch()))");
  int current = 0;
  {
    Query q(db, "SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
    if (q.next()) current = static_cast<int>(q.int64(0));
  }
  int newest = migrations().empty() ? 0 : migrations().back().version;
  if (current > newest) {
    throw StorageError("the database was written by a newer Mercavolt service (schema " +
                       std::to_string(current) + ", this program knows " + std::to_string(newest) +
                       ")");
  }
  for (const Migration& m : migrations()) {
    if (m.version <= current) continue;
    db.exec("BEGIN IMMEDIATE");
    try {
      // Another process may have applied it between our read and this lock.
      bool applied = false;
      {
        Query q(db, "SELECT 1 FROM schema_migrations WHERE version = ?");
        applied = q.bind(m.version).next();
      }
      if (applied) {
        db.exec("COMMIT");
        continue;
      }
      db.exec(m.sql);
      Query(db, "INSERT INTO schema_migrations(version) VALUES (?)").bind(m.version).run();
      db.exec("COMMIT");
    } catch (...) {
      db.exec("ROLLBACK");
      throw;
    }
  }
}

}  // namespace mv::storage::sqlite
