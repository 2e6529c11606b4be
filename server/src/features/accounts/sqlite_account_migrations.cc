// The accounts family's migrations on SQLite. Released migrations are never
// edited: a change of schema is a new, higher number here.
#include "features/accounts/account_family.h"
#include "storage/sqlite/sqlite_engine.h"

namespace mv::storage::sqlite {
namespace {

// The service's first migration, kept whole as it was released: besides the
// sign-in tables it created the tables of the business, branches, staff
// (users and their permissions), categories and the Idempotency-Key answers.
// Those families add their own migrations from here on.
const char* const kFoundingTables = R"SQL(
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
)SQL";

// Sign-in failures, registrations and reset requests counted per key
// (storage/attempt_repo.h), here rather than in each instance's memory so
// that instances sharing the database limit them together.
const char* const kAttemptCounts = R"SQL(
CREATE TABLE attempt_counts (
  key TEXT PRIMARY KEY,
  count INTEGER NOT NULL,
  first_at INTEGER NOT NULL,
  last_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX attempt_counts_by_last ON attempt_counts(last_at);
)SQL";

// A category list's page states how many categories the business has;
// counting them on every page read the whole list. The count is kept as
// categories come and go.
const char* const kCategoryCounts = R"SQL(
CREATE TABLE category_counts (
  business_id TEXT PRIMARY KEY,
  total INTEGER NOT NULL
) WITHOUT ROWID;
INSERT INTO category_counts(business_id, total)
  SELECT business_id, COUNT(*) FROM categories GROUP BY business_id;
CREATE TRIGGER categories_count_insert AFTER INSERT ON categories BEGIN
  INSERT INTO category_counts(business_id, total) VALUES (new.business_id, 1)
    ON CONFLICT(business_id) DO UPDATE SET total = total + 1;
END;
CREATE TRIGGER categories_count_delete AFTER DELETE ON categories BEGIN
  UPDATE category_counts SET total = total - 1 WHERE business_id = old.business_id;
END;
)SQL";

}  // namespace

std::vector<Migration> account_migrations() {
  return {
      {1, kFoundingTables, 1},
      {2, kAttemptCounts},
      {3, kCategoryCounts},
  };
}

}  // namespace mv::storage::sqlite
