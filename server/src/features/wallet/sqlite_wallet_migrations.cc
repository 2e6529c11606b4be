// The wallet family's migrations on SQLite. Released migrations are never
// edited: a change of schema is a new, higher number here.
#include "features/wallet/wallet_family.h"
#include "storage/sqlite/sqlite_engine.h"

namespace mv::storage::sqlite {
namespace {

// Referrals, commission configurations, platform payments, earnings, and the wallet's ledger,
// withdrawals and bank details.
const char* const kWalletTables = R"SQL(
CREATE TABLE referrals (
  id TEXT PRIMARY KEY,
  referrer_id TEXT NOT NULL REFERENCES users(id),
  business_id TEXT NOT NULL REFERENCES businesses(id),
  owner_id TEXT NOT NULL REFERENCES users(id),
  role TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
-- A business is referred at most once.
CREATE UNIQUE INDEX referrals_by_business ON referrals(business_id);
CREATE INDEX referrals_by_referrer ON referrals(referrer_id, created_at);

CREATE TABLE commission_configs (
  id TEXT PRIMARY KEY,
  referral_type TEXT NOT NULL,
  is_active INTEGER NOT NULL,
  percentage_hundredths INTEGER NOT NULL CHECK (percentage_hundredths BETWEEN 0 AND 10000),
  fixed_kobo INTEGER NOT NULL CHECK (fixed_kobo >= 0),
  description TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);

CREATE TABLE platform_payments (
  id TEXT PRIMARY KEY,
  business_id TEXT NOT NULL REFERENCES businesses(id),
  amount_kobo INTEGER NOT NULL CHECK (amount_kobo > 0),
  reference TEXT NOT NULL DEFAULT '',
  status TEXT NOT NULL CHECK (status IN ('PENDING', 'CONFIRMED')),
  recorded_by TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  confirmed_at INTEGER
);
CREATE INDEX platform_payments_by_business ON platform_payments(business_id, created_at);

CREATE TABLE earnings (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id),
  business_id TEXT NOT NULL REFERENCES businesses(id),
  referred_user_id TEXT NOT NULL,
  payment_id TEXT NOT NULL REFERENCES platform_payments(id),
  plan_type TEXT NOT NULL,
  iteration INTEGER NOT NULL,
  amount_kobo INTEGER NOT NULL CHECK (amount_kobo >= 0),
  status TEXT NOT NULL CHECK (status IN ('ON_HOLD', 'AVAILABLE')),
  created_at INTEGER NOT NULL
);
CREATE INDEX earnings_by_user ON earnings(user_id, created_at);
CREATE INDEX earnings_by_payment ON earnings(payment_id);

-- One row per user with a wallet: what a writer of the wallet holds.
CREATE TABLE wallet_accounts (
  user_id TEXT PRIMARY KEY REFERENCES users(id),
  created_at INTEGER NOT NULL,
  touched_at INTEGER NOT NULL
);

-- The ledger: entries are only ever added.
CREATE TABLE wallet_entries (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id),
  bucket TEXT NOT NULL CHECK (bucket IN ('on_hold', 'available')),
  amount_kobo INTEGER NOT NULL,
  kind TEXT NOT NULL,
  earning_id TEXT,
  withdrawal_id TEXT,
  payment_id TEXT,
  created_at INTEGER NOT NULL
);
CREATE INDEX wallet_entries_by_user ON wallet_entries(user_id, bucket);

CREATE TABLE withdrawals (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id),
  amount_kobo INTEGER NOT NULL CHECK (amount_kobo > 0),
  status TEXT NOT NULL CHECK (status IN ('PENDING', 'COMPLETED', 'REJECTED')),
  bank_name TEXT NOT NULL,
  bank_code TEXT NOT NULL,
  account_number TEXT NOT NULL,
  account_name TEXT NOT NULL,
  reason TEXT NOT NULL DEFAULT '',
  settled_by TEXT,
  created_at INTEGER NOT NULL,
  settled_at INTEGER
);
CREATE INDEX withdrawals_by_user ON withdrawals(user_id, created_at);
CREATE INDEX withdrawals_by_status ON withdrawals(status, created_at);

CREATE TABLE bank_details (
  user_id TEXT PRIMARY KEY REFERENCES users(id),
  bank_code TEXT NOT NULL,
  bank_name TEXT NOT NULL,
  account_number TEXT NOT NULL,
  account_name TEXT NOT NULL,
  updated_at INTEGER NOT NULL
);

CREATE TRIGGER wallet_entries_never_change BEFORE UPDATE ON wallet_entries
BEGIN SELECT RAISE(ABORT, 'wallet entries are never changed'); END;
CREATE TRIGGER wallet_entries_never_removed BEFORE DELETE ON wallet_entries
BEGIN SELECT RAISE(ABORT, 'wallet entries are never removed'); END;
)SQL";

}  // namespace

// One migration, numbered 1, runs the whole script. The schema backs up rules the code also
// checks: percentages stay within 0 to 10000 hundredths, and withdrawal amounts and platform
// payments are above zero. Ledger amounts have no such check because they are signed: a withdrawal
// of 100000 kobo is an entry of -100000. The two triggers abort any UPDATE or DELETE on
// wallet_entries, so a rejected withdrawal is undone by a second entry of +100000 and not by
// touching the first. The CHECK lists fix the allowed statuses and buckets, so adding a value to
// one of them takes a new migration as well as new code.
std::vector<Migration> wallet_migrations() { return {{1, kWalletTables}}; }

}  // namespace mv::storage::sqlite
