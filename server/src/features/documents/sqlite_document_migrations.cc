// The invoices and estimates family's migrations on SQLite. Released migrations are never
// edited: a change of schema is a new, higher number here.
#include "features/documents/document_family.h"
#include "storage/sqlite/sqlite_engine.h"

namespace mv::storage::sqlite {
namespace {

// One script creates the tables of both documents and expenses; expense_family.h declares no
// migrations of its own. The rows refer to businesses, users and branches, which this script does
// not create. The index on doc_id is not unique, so repeated numbers are accepted. A document has
// either a due date or a validity, and the one it lacks is kept as '' and not as NULL.
const char* const kDocumentsAndExpenses = R"SQL(
-- Invoices and estimates. The number a desktop gives a document is random and
-- may repeat, so the service keys rows by its own id.
CREATE TABLE documents (
  row_id TEXT PRIMARY KEY,
  business_id TEXT NOT NULL REFERENCES businesses(id),
  kind TEXT NOT NULL CHECK (kind IN ('invoice', 'estimate')),
  doc_id TEXT NOT NULL,
  client TEXT NOT NULL,
  amount_kobo INTEGER NOT NULL,
  date TEXT NOT NULL,
  due TEXT NOT NULL DEFAULT '',
  validity TEXT NOT NULL DEFAULT '',
  status TEXT NOT NULL,
  client_created_at TEXT,
  created_by TEXT NOT NULL REFERENCES users(id),
  created_at INTEGER NOT NULL
);
CREATE INDEX documents_by_number ON documents(business_id, kind, doc_id);
CREATE INDEX documents_in_order ON documents(business_id, kind, created_at);

CREATE TABLE expenses (
  id TEXT PRIMARY KEY,
  business_id TEXT NOT NULL REFERENCES businesses(id),
  branch_id TEXT NOT NULL REFERENCES branches(id),
  title TEXT NOT NULL,
  description TEXT NOT NULL DEFAULT '',
  category TEXT NOT NULL,
  amount_kobo INTEGER NOT NULL,
  date TEXT NOT NULL,
  created_by TEXT NOT NULL REFERENCES users(id),
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  deleted_at INTEGER
);
CREATE INDEX expenses_by_date ON expenses(business_id, date, created_at);
)SQL";

}  // namespace

// The script is a string literal and lives as long as the program, so the list may outlive this
// call.
std::vector<Migration> document_migrations() {
  return {
      {1, kDocumentsAndExpenses, 5},
  };
}

}  // namespace mv::storage::sqlite
