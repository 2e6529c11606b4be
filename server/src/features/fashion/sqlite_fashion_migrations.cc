// The fashion family's migrations on SQLite. Released migrations are never
// edited: a change of schema is a new, higher number here and in the
// PostgreSQL file beside this one.
#include "features/fashion/fashion_family.h"
#include "storage/sqlite/sqlite_engine.h"

namespace mv::storage::sqlite {
namespace {

// Holds the same tables and columns as the PostgreSQL schema, so the shared repository templates
// can run on either. The name indexes use COLLATE NOCASE, the same expression the SQLite Dialect
// orders by; with another collation SQLite could not use them for that sort. Measurements are
// indexed newest first within a client, with created_at and then id settling those taken on the
// same day. A null due_date means the order has none.
const char* const kFashion = R"SQL(
CREATE TABLE fashion_items (
  id TEXT PRIMARY KEY,
  business_id TEXT NOT NULL REFERENCES businesses(id),
  name TEXT NOT NULL,
  category TEXT NOT NULL,
  unit TEXT NOT NULL,
  quantity_q INTEGER NOT NULL,
  buying_kobo INTEGER NOT NULL,
  selling_kobo INTEGER NOT NULL,
  status TEXT NOT NULL DEFAULT 'active',
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX fashion_items_by_name ON fashion_items(business_id, name COLLATE NOCASE, id);

CREATE TABLE fashion_clients (
  id TEXT PRIMARY KEY,
  business_id TEXT NOT NULL REFERENCES businesses(id),
  name TEXT NOT NULL,
  phone TEXT NOT NULL DEFAULT '',
  email TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX fashion_clients_by_name ON fashion_clients(business_id, name COLLATE NOCASE, id);

CREATE TABLE fashion_measurements (
  id TEXT PRIMARY KEY,
  business_id TEXT NOT NULL REFERENCES businesses(id),
  client_id TEXT NOT NULL REFERENCES fashion_clients(id),
  name TEXT NOT NULL,
  unit TEXT NOT NULL,
  taken_on TEXT NOT NULL,
  values_json TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX fashion_measurements_by_client
  ON fashion_measurements(business_id, client_id, taken_on DESC, created_at DESC, id DESC);

CREATE TABLE fashion_order_counters (
  business_id TEXT PRIMARY KEY REFERENCES businesses(id),
  last_no INTEGER NOT NULL
) WITHOUT ROWID;

CREATE TABLE fashion_orders (
  id TEXT PRIMARY KEY,
  business_id TEXT NOT NULL REFERENCES businesses(id),
  order_seq INTEGER NOT NULL,
  order_no TEXT NOT NULL,
  client_id TEXT NOT NULL REFERENCES fashion_clients(id),
  description TEXT NOT NULL,
  status TEXT NOT NULL,
  total_kobo INTEGER NOT NULL,
  deposit_kobo INTEGER NOT NULL,
  due_date TEXT,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE UNIQUE INDEX fashion_orders_number ON fashion_orders(business_id, order_seq);
CREATE INDEX fashion_orders_by_status ON fashion_orders(business_id, status, order_seq);
)SQL";

}  // namespace

// The counter table is WITHOUT ROWID, so its one row per business sits directly in the primary
// key's tree. That key is also the conflict target of the upsert that hands out order numbers,
// which would fail without it.
std::vector<Migration> fashion_migrations() {
  // Keep the numbers in step with the PostgreSQL list, where 1 creates the same tables.
  return {
      {1, kFashion},
  };
}

}  // namespace mv::storage::sqlite
