// The SQLite side of the inventory: its schema (one numbered migration) and the
// repository. Substring search goes through an FTS5 index with the trigram
// tokenizer, so a search over a large catalogue reads only the matching rows.
#pragma once

#include <memory>

#include "storage/inventory_records.h"

namespace mv::storage::sqlite {

class Db;

// The schema of items, their search index and the adjustment history.
const char* inventory_schema_sql();
// The search index rebuilt per business (migration 4): see the .cc file.
const char* inventory_search_scopes_sql();

std::unique_ptr<InventoryRepo> make_inventory_repo(Db& db);

}  // namespace mv::storage::sqlite
