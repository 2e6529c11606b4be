// The accounts family's migrations on PostgreSQL. Released migrations are never
// edited: a change of schema is a new, higher number here.
#include "features/accounts/account_family.h"
#include "storage/postgres/pg_engine.h"

namespace mv::storage::postgres {
namespace {

// The same tables as the SQLite founding migration: besides the sign-in
// tables, the business, branches, staff (users and their permissions),
// categories and the Idempotency-Key answers. Times are epoch milliseconds and
// flags 0/1, as on SQLite, so both engines hand the repositories the same values.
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
  created_at BIGINT NOT NULL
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
  created_at BIGINT NOT NULL,
  updated_at BIGINT NOT NULL,
  deleted_at BIGINT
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
  created_at BIGINT NOT NULL,
  updated_at BIGINT NOT NULL,
  deleted_at BIGINT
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
);

CREATE TABLE categories (
  id TEXT PRIMARY KEY,
  business_id TEXT NOT NULL REFERENCES businesses(id),
  name TEXT NOT NULL,
  description TEXT NOT NULL DEFAULT '',
  is_active INTEGER NOT NULL DEFAULT 1,
  created_at BIGINT NOT NULL,
  updated_at BIGINT NOT NULL
);
-- Names differ only in letter case count as one, as on SQLite (NOCASE folds
-- ASCII letters only; lower() in the "C" collation does the same).
CREATE UNIQUE INDEX categories_name ON categories(business_id, lower(name COLLATE "C"));

CREATE TABLE session_families (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id),
  revoked INTEGER NOT NULL DEFAULT 0,
  created_at BIGINT NOT NULL
);
CREATE INDEX session_families_by_user ON session_families(user_id);

CREATE TABLE refresh_tokens (
  id TEXT PRIMARY KEY,
  family_id TEXT NOT NULL REFERENCES session_families(id),
  user_id TEXT NOT NULL REFERENCES users(id),
  business_id TEXT NOT NULL REFERENCES businesses(id),
  token_hash TEXT NOT NULL UNIQUE,
  expires_at BIGINT NOT NULL,
  rotated_at BIGINT
);
CREATE INDEX refresh_tokens_by_family ON refresh_tokens(family_id);

CREATE TABLE access_tokens (
  token_hash TEXT PRIMARY KEY,
  family_id TEXT NOT NULL REFERENCES session_families(id),
  user_id TEXT NOT NULL REFERENCES users(id),
  business_id TEXT NOT NULL REFERENCES businesses(id),
  expires_at BIGINT NOT NULL
);
CREATE INDEX access_tokens_by_family ON access_tokens(family_id);
CREATE INDEX access_tokens_by_user ON access_tokens(user_id);
CREATE INDEX access_tokens_by_expiry ON access_tokens(expires_at);

CREATE TABLE password_resets (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL UNIQUE REFERENCES users(id),
  code_hash TEXT NOT NULL,
  expires_at BIGINT NOT NULL,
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
  created_at BIGINT NOT NULL,
  PRIMARY KEY (business_id, key)
);
)SQL";

// Sign-in failures, registrations and reset requests counted per key
// (storage/attempt_repo.h), here rather than in each instance's memory so
// that instances sharing the database limit them together.
const char* const kAttemptCounts = R"SQL(
CREATE TABLE attempt_counts (
  key TEXT COLLATE "C" PRIMARY KEY,
  count INTEGER NOT NULL,
  first_at BIGINT NOT NULL,
  last_at BIGINT NOT NULL
);
CREATE INDEX attempt_counts_by_last ON attempt_counts(last_at);
)SQL";

// A category list's page states how many categories the business has;
// counting them on every page read the whole list. The count is kept as
// categories come and go.
const char* const kCategoryCounts = R"SQL(
CREATE TABLE category_counts (
  business_id TEXT PRIMARY KEY,
  total BIGINT NOT NULL
);
INSERT INTO category_counts(business_id, total)
  SELECT business_id, COUNT(*) FROM categories GROUP BY business_id;
CREATE FUNCTION category_counts_follow() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'INSERT' THEN
    INSERT INTO category_counts(business_id, total) VALUES (NEW.business_id, 1)
      ON CONFLICT (business_id) DO UPDATE SET total = category_counts.total + 1;
  ELSE
    UPDATE category_counts SET total = total - 1 WHERE business_id = OLD.business_id;
  END IF;
  RETURN NULL;
END;
$$;
CREATE TRIGGER category_counts_follow AFTER INSERT OR DELETE ON categories
FOR EACH ROW EXECUTE FUNCTION category_counts_follow();
)SQL";

}  // namespace

std::vector<Migration> account_migrations() {
  return {
      {1, kFoundingTables},
      {2, kAttemptCounts},
      {3, kCategoryCounts},
  };
}

}  // namespace mv::storage::postgres
