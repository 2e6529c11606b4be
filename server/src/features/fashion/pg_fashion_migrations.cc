// The fashion family's migrations on PostgreSQL. Released migrations are never
// edited: a change of schema is a new, higher number here and in the
// SQLite file beside this one.
#include "features/fashion/fashion_family.h"
#include "storage/postgres/pg_engine.h"

namespace mv::storage::postgres {
namespace {

// Clients come before measurements and orders because PostgreSQL needs a referenced table to exist
// already; `businesses` must exist before this runs at all. Columns ending in `_q` count quarters
// and those in `_kobo` hold whole kobo, so neither rounds. Names use the "C" collation, which
// compares by byte, and the name indexes use lower(name), the expression the repository's Dialect
// orders by. Change one without the other and the sort loses its index.
const char* const kFashion = R"SQL(
CREATE TABLE fashion_items (
  id TEXT COLLATE "C" PRIMARY KEY,
  business_id TEXT NOT NULL REFERENCES businesses(id),
  name TEXT COLLATE "C" NOT NULL,
  category TEXT NOT NULL,
  unit TEXT NOT NULL,
  quantity_q BIGINT NOT NULL,
  buying_kobo BIGINT NOT NULL,
  selling_kobo BIGINT NOT NULL,
  status TEXT NOT NULL DEFAULT 'active',
  created_at BIGINT NOT NULL,
  updated_at BIGINT NOT NULL
);
CREATE INDEX fashion_items_by_name ON fashion_items(business_id, lower(name), id);

CREATE TABLE fashion_clients (
  id TEXT COLLATE "C" PRIMARY KEY,
  business_id TEXT NOT NULL REFERENCES businesses(id),
  name TEXT COLLATE "C" NOT NULL,
  phone TEXT NOT NULL DEFAULT '',
  email TEXT NOT NULL DEFAULT '',
  created_at BIGINT NOT NULL,
  updated_at BIGINT NOT NULL
);
CREATE INDEX fashion_clients_by_name ON fashion_clients(business_id, lower(name), id);

CREATE TABLE fashion_measurements (
  id TEXT COLLATE "C" PRIMARY KEY,
  business_id TEXT NOT NULL REFERENCES businesses(id),
  client_id TEXT NOT NULL REFERENCES fashion_clients(id),
  name TEXT COLLATE "C" NOT NULL,
  unit TEXT NOT NULL,
  taken_on TEXT COLLATE "C" NOT NULL,
  values_json TEXT NOT NULL,
  created_at BIGINT NOT NULL,
  updated_at BIGINT NOT NULL
);
CREATE INDEX fashion_measurements_by_client
  ON fashion_measurements(business_id, client_id, taken_on DESC, created_at DESC, id DESC);

CREATE TABLE fashion_order_counters (
  business_id TEXT COLLATE "C" PRIMARY KEY REFERENCES businesses(id),
  last_no BIGINT NOT NULL
);

CREATE TABLE fashion_orders (
  id TEXT COLLATE "C" PRIMARY KEY,
  business_id TEXT NOT NULL REFERENCES businesses(id),
  order_seq BIGINT NOT NULL,
  order_no TEXT NOT NULL,
  client_id TEXT NOT NULL REFERENCES fashion_clients(id),
  description TEXT NOT NULL,
  status TEXT COLLATE "C" NOT NULL,
  total_kobo BIGINT NOT NULL,
  deposit_kobo BIGINT NOT NULL,
  due_date TEXT,
  created_at BIGINT NOT NULL,
  updated_at BIGINT NOT NULL
);
CREATE UNIQUE INDEX fashion_orders_number ON fashion_orders(business_id, order_seq);
CREATE INDEX fashion_orders_by_status ON fashion_orders(business_id, status, order_seq);
)SQL";

}  // namespace

// The counter table's primary key is what the ON CONFLICT(business_id) upsert in the repository
// needs. The unique index on (business_id, order_seq) refuses a second order with the same
// sequence number in one business, while two businesses may each have a number 1.
std::vector<Migration> fashion_migrations() {
  // Each entry pairs a version number with its SQL.
  return {
      {1, kFashion},
  };
}

}  // namespace mv::storage::postgres
