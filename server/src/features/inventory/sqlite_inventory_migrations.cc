// The inventory family's migrations on SQLite. Released migrations are never
// edited: a change of schema is a new, higher number here.
#include "features/inventory/inventory_family.h"
#include "storage/sqlite/sqlite_engine.h"

namespace mv::storage::sqlite {
namespace {

const char* const kItems = R"SQL(
-- `seq` is the rowid the search index points at; declaring it keeps it stable
-- across VACUUM, which may renumber implicit rowids.
CREATE TABLE inventory_items (
  seq INTEGER PRIMARY KEY,
  id TEXT NOT NULL UNIQUE,
  business_id TEXT NOT NULL REFERENCES businesses(id),
  branch_id TEXT NOT NULL REFERENCES branches(id),
  category TEXT NOT NULL DEFAULT '',
  name TEXT NOT NULL,
  size TEXT NOT NULL DEFAULT '',
  barcode TEXT,
  barcode_source TEXT,
  total_quantity_q INTEGER NOT NULL DEFAULT 0,
  carton_quantity_q INTEGER NOT NULL DEFAULT 0,
  carton_items_per_q INTEGER NOT NULL DEFAULT 0,
  carton_pieces_per_q INTEGER NOT NULL DEFAULT 0,
  carton_buying_kobo INTEGER NOT NULL DEFAULT 0,
  carton_selling_kobo INTEGER NOT NULL DEFAULT 0,
  roll_quantity_q INTEGER NOT NULL DEFAULT 0,
  roll_items_per_q INTEGER NOT NULL DEFAULT 0,
  roll_pieces_per_q INTEGER NOT NULL DEFAULT 0,
  roll_buying_kobo INTEGER NOT NULL DEFAULT 0,
  roll_selling_kobo INTEGER NOT NULL DEFAULT 0,
  pack_quantity_q INTEGER NOT NULL DEFAULT 0,
  pack_items_per_q INTEGER NOT NULL DEFAULT 0,
  pack_pieces_per_q INTEGER NOT NULL DEFAULT 0,
  pack_buying_kobo INTEGER NOT NULL DEFAULT 0,
  pack_selling_kobo INTEGER NOT NULL DEFAULT 0,
  box_quantity_q INTEGER NOT NULL DEFAULT 0,
  box_items_per_q INTEGER NOT NULL DEFAULT 0,
  box_pieces_per_q INTEGER NOT NULL DEFAULT 0,
  box_buying_kobo INTEGER NOT NULL DEFAULT 0,
  box_selling_kobo INTEGER NOT NULL DEFAULT 0,
  piece_quantity_q INTEGER NOT NULL DEFAULT 0,
  piece_buying_kobo INTEGER NOT NULL DEFAULT 0,
  piece_selling_kobo INTEGER NOT NULL DEFAULT 0,
  batch_number TEXT,
  expiry_date TEXT,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  deleted_at INTEGER
);
-- A barcode names one live item of the business, so a scan is never ambiguous.
CREATE UNIQUE INDEX inventory_items_barcode ON inventory_items(business_id, barcode)
  WHERE barcode IS NOT NULL AND deleted_at IS NULL;
-- Lists run newest first, which is `seq` order (every index ends with it).
CREATE INDEX inventory_items_live ON inventory_items(business_id) WHERE deleted_at IS NULL;
CREATE INDEX inventory_items_live_branch ON inventory_items(business_id, branch_id)
  WHERE deleted_at IS NULL;
CREATE INDEX inventory_items_live_category ON inventory_items(business_id, category)
  WHERE deleted_at IS NULL;

CREATE VIRTUAL TABLE inventory_search USING fts5(
  name, barcode, content='inventory_items', content_rowid='seq', tokenize='trigram');
CREATE TRIGGER inventory_items_search_insert AFTER INSERT ON inventory_items BEGIN
  INSERT INTO inventory_search(rowid, name, barcode) VALUES (new.seq, new.name, new.barcode);
END;
CREATE TRIGGER inventory_items_search_delete AFTER DELETE ON inventory_items BEGIN
  INSERT INTO inventory_search(inventory_search, rowid, name, barcode)
    VALUES ('delete', old.seq, old.name, old.barcode);
END;
CREATE TRIGGER inventory_items_search_update AFTER UPDATE OF name, barcode ON inventory_items BEGIN
  INSERT INTO inventory_search(inventory_search, rowid, name, barcode)
    VALUES ('delete', old.seq, old.name, old.barcode);
  INSERT INTO inventory_search(rowid, name, barcode) VALUES (new.seq, new.name, new.barcode);
END;

CREATE TABLE inventory_adjustments (
  id TEXT PRIMARY KEY,
  business_id TEXT NOT NULL REFERENCES businesses(id),
  item_id TEXT NOT NULL REFERENCES inventory_items(id),
  adjustment_type TEXT NOT NULL,
  quantity_q INTEGER NOT NULL,
  previous_q INTEGER NOT NULL,
  updated_q INTEGER NOT NULL,
  reason TEXT NOT NULL,
  notes TEXT NOT NULL DEFAULT '',
  user_id TEXT NOT NULL,
  user_name TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL
);
CREATE INDEX inventory_adjustments_by_item
  ON inventory_adjustments(business_id, item_id, created_at);
)SQL";

// The first search index held every item of every business, so a count had
// to look up each match to see whose it was. Here each business gets a range
// of index rowids (its scope number in the top bits, the item's `seq` in the
// low 40), the index holds live items only and keeps no copy of the text, and
// a search counts its matches inside the index alone.
const char* const kSearchScopes = R"SQL(
DROP TRIGGER inventory_items_search_insert;
DROP TRIGGER inventory_items_search_delete;
DROP TRIGGER inventory_items_search_update;
DROP TABLE inventory_search;
DROP INDEX IF EXISTS inventory_items_recent;
DROP INDEX IF EXISTS inventory_items_branch_recent;
DROP INDEX IF EXISTS inventory_items_category_recent;
CREATE INDEX IF NOT EXISTS inventory_items_live ON inventory_items(business_id)
  WHERE deleted_at IS NULL;
CREATE INDEX IF NOT EXISTS inventory_items_live_branch ON inventory_items(business_id, branch_id)
  WHERE deleted_at IS NULL;
CREATE INDEX IF NOT EXISTS inventory_items_live_category
  ON inventory_items(business_id, category) WHERE deleted_at IS NULL;

CREATE TABLE inventory_search_scopes (
  num INTEGER PRIMARY KEY,
  business_id TEXT NOT NULL UNIQUE REFERENCES businesses(id)
);
INSERT INTO inventory_search_scopes(business_id)
  SELECT DISTINCT business_id FROM inventory_items;

CREATE VIRTUAL TABLE inventory_search USING fts5(name, barcode, content='', tokenize='trigram');
INSERT INTO inventory_search(rowid, name, barcode)
  SELECT (sc.num << 40) | i.seq, i.name, i.barcode FROM inventory_items i
  JOIN inventory_search_scopes sc ON sc.business_id = i.business_id WHERE i.deleted_at IS NULL;

-- A contentless index forgets a row only when given the exact text it indexed.
CREATE TRIGGER inventory_items_search_insert AFTER INSERT ON inventory_items
  WHEN new.deleted_at IS NULL BEGIN
  INSERT INTO inventory_search(rowid, name, barcode)
    SELECT (num << 40) | new.seq, new.name, new.barcode FROM inventory_search_scopes
    WHERE business_id = new.business_id;
END;
CREATE TRIGGER inventory_items_search_update AFTER UPDATE OF name, barcode, deleted_at
  ON inventory_items
  WHEN old.name IS NOT new.name OR old.barcode IS NOT new.barcode
    OR old.deleted_at IS NOT new.deleted_at BEGIN
  INSERT INTO inventory_search(inventory_search, rowid, name, barcode)
    SELECT 'delete', (num << 40) | old.seq, old.name, old.barcode FROM inventory_search_scopes
    WHERE business_id = old.business_id AND old.deleted_at IS NULL;
  INSERT INTO inventory_search(rowid, name, barcode)
    SELECT (num << 40) | new.seq, new.name, new.barcode FROM inventory_search_scopes
    WHERE business_id = new.business_id AND new.deleted_at IS NULL;
END;
CREATE TRIGGER inventory_items_search_delete AFTER DELETE ON inventory_items
  WHEN old.deleted_at IS NULL BEGIN
  INSERT INTO inventory_search(inventory_search, rowid, name, barcode)
    SELECT 'delete', (num << 40) | old.seq, old.name, old.barcode FROM inventory_search_scopes
    WHERE business_id = old.business_id;
END;
)SQL";

// Every selling price an item has listed, with the time it took effect, so a
// sale rung up on a till that was offline is checked against the prices of
// its own moment. Items already kept get their present prices as held since
// always: nothing earlier was recorded.
const char* const kPriceHistory = R"SQL(
CREATE TABLE inventory_prices (
  business_id TEXT NOT NULL REFERENCES businesses(id),
  item_id TEXT NOT NULL REFERENCES inventory_items(id),
  package_type TEXT NOT NULL,
  selling_kobo INTEGER NOT NULL,
  effective_from INTEGER NOT NULL
);
CREATE INDEX inventory_prices_by_item
  ON inventory_prices(business_id, item_id, package_type, effective_from);
INSERT INTO inventory_prices(business_id, item_id, package_type, selling_kobo, effective_from)
  SELECT business_id, id, 'carton', carton_selling_kobo, 0 FROM inventory_items
  UNION ALL SELECT business_id, id, 'roll', roll_selling_kobo, 0 FROM inventory_items
  UNION ALL SELECT business_id, id, 'pack', pack_selling_kobo, 0 FROM inventory_items
  UNION ALL SELECT business_id, id, 'box', box_selling_kobo, 0 FROM inventory_items
  UNION ALL SELECT business_id, id, 'piece', piece_selling_kobo, 0 FROM inventory_items;
)SQL";

// The expiry watch reads the dated items of a business in date order and
// counts them per window from the index alone; the stock value reads every
// item in stock, by name, from the index alone.
const char* const kExpiryAndStockIndexes = R"SQL(
CREATE INDEX inventory_items_expiry ON inventory_items(business_id, expiry_date, branch_id)
  WHERE deleted_at IS NULL AND expiry_date IS NOT NULL AND expiry_date <> '';
CREATE INDEX inventory_items_in_stock ON inventory_items(
  business_id, name, id, category, total_quantity_q, piece_buying_kobo, branch_id)
  WHERE deleted_at IS NULL AND total_quantity_q > 0;
)SQL";

// The two indexes above name `deleted_at` only in their WHERE, and SQLite
// reads a row's columns from the table for any condition on a column the
// index does not hold: each item read meant a lookup in the table. Holding
// `deleted_at` makes both reads come from the index alone.
const char* const kCoveringExpiryAndStockIndexes = R"SQL(
DROP INDEX inventory_items_expiry;
DROP INDEX inventory_items_in_stock;
CREATE INDEX inventory_items_expiry ON inventory_items(
  business_id, expiry_date, branch_id, deleted_at)
  WHERE deleted_at IS NULL AND expiry_date IS NOT NULL AND expiry_date <> '';
CREATE INDEX inventory_items_in_stock ON inventory_items(
  business_id, name, id, category, total_quantity_q, piece_buying_kobo, branch_id, deleted_at)
  WHERE deleted_at IS NULL AND total_quantity_q > 0;
)SQL";

// A list's page states how many items it holds; counting the live items of a
// business on every page read each one of them. Counts per branch are kept as
// items are added, removed or moved, for the lists that filter by no more
// than a branch.
const char* const kLiveCounts = R"SQL(
CREATE TABLE inventory_live_counts (
  business_id TEXT NOT NULL,
  branch_id TEXT NOT NULL,
  live INTEGER NOT NULL,
  PRIMARY KEY (business_id, branch_id)
) WITHOUT ROWID;
INSERT INTO inventory_live_counts(business_id, branch_id, live)
  SELECT business_id, branch_id, COUNT(*) FROM inventory_items WHERE deleted_at IS NULL
  GROUP BY business_id, branch_id;
CREATE TRIGGER inventory_items_count_insert AFTER INSERT ON inventory_items
  WHEN new.deleted_at IS NULL BEGIN
  INSERT INTO inventory_live_counts(business_id, branch_id, live)
    VALUES (new.business_id, new.branch_id, 1)
    ON CONFLICT(business_id, branch_id) DO UPDATE SET live = live + 1;
END;
CREATE TRIGGER inventory_items_count_delete AFTER DELETE ON inventory_items
  WHEN old.deleted_at IS NULL BEGIN
  UPDATE inventory_live_counts SET live = live - 1
    WHERE business_id = old.business_id AND branch_id = old.branch_id;
END;
CREATE TRIGGER inventory_items_count_update
  AFTER UPDATE OF business_id, branch_id, deleted_at ON inventory_items
  WHEN old.business_id IS NOT new.business_id OR old.branch_id IS NOT new.branch_id
    OR (old.deleted_at IS NULL) <> (new.deleted_at IS NULL) BEGIN
  UPDATE inventory_live_counts SET live = live - 1
    WHERE old.deleted_at IS NULL AND business_id = old.business_id
      AND branch_id = old.branch_id;
  INSERT INTO inventory_live_counts(business_id, branch_id, live)
    SELECT new.business_id, new.branch_id, 1 WHERE new.deleted_at IS NULL
    ON CONFLICT(business_id, branch_id) DO UPDATE SET live = live + 1;
END;
)SQL";

// A deep page of a long list stepped over every item before it, one by one.
// Live items are also counted per block of 1024 consecutive `seq` numbers, so
// a page finds the block it starts in from these counts and steps over fewer
// than 1024 items inside it.
const char* const kLiveBlocks = R"SQL(
CREATE TABLE inventory_live_blocks (
  business_id TEXT NOT NULL,
  branch_id TEXT NOT NULL,
  block INTEGER NOT NULL,
  live INTEGER NOT NULL,
  PRIMARY KEY (business_id, branch_id, block)
) WITHOUT ROWID;
INSERT INTO inventory_live_blocks(business_id, branch_id, block, live)
  SELECT business_id, branch_id, seq >> 10, COUNT(*) FROM inventory_items
  WHERE deleted_at IS NULL GROUP BY business_id, branch_id, seq >> 10;
CREATE TRIGGER inventory_items_block_insert AFTER INSERT ON inventory_items
  WHEN new.deleted_at IS NULL BEGIN
  INSERT INTO inventory_live_blocks(business_id, branch_id, block, live)
    VALUES (new.business_id, new.branch_id, new.seq >> 10, 1)
    ON CONFLICT(business_id, branch_id, block) DO UPDATE SET live = live + 1;
END;
CREATE TRIGGER inventory_items_block_delete AFTER DELETE ON inventory_items
  WHEN old.deleted_at IS NULL BEGIN
  UPDATE inventory_live_blocks SET live = live - 1
    WHERE business_id = old.business_id AND branch_id = old.branch_id
      AND block = old.seq >> 10;
END;
CREATE TRIGGER inventory_items_block_update
  AFTER UPDATE OF business_id, branch_id, deleted_at, seq ON inventory_items
  WHEN old.business_id IS NOT new.business_id OR old.branch_id IS NOT new.branch_id
    OR old.seq IS NOT new.seq OR (old.deleted_at IS NULL) <> (new.deleted_at IS NULL) BEGIN
  UPDATE inventory_live_blocks SET live = live - 1
    WHERE old.deleted_at IS NULL AND business_id = old.business_id
      AND branch_id = old.branch_id AND block = old.seq >> 10;
  INSERT INTO inventory_live_blocks(business_id, branch_id, block, live)
    SELECT new.business_id, new.branch_id, new.seq >> 10, 1 WHERE new.deleted_at IS NULL
    ON CONFLICT(business_id, branch_id, block) DO UPDATE SET live = live + 1;
END;
)SQL";

}  // namespace

std::vector<Migration> inventory_migrations() {
  return {
      {1, kItems, 2},
      {2, kSearchScopes, 4},
      {3, kPriceHistory},
      {4, kExpiryAndStockIndexes},
      {5, kCoveringExpiryAndStockIndexes},
      {6, kLiveCounts},
      {7, kLiveBlocks},
  };
}

}  // namespace mv::storage::sqlite
