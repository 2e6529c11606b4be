/*
 * Stores invoices, estimates, expenses and alert dismissals in SQLite, and supplies the SQL that
 * creates their tables. Each repository borrows a connection and runs every call as one Query,
 * whose statement the connection caches by its text. Values are bound by position and columns read
 * by position, so a column list, its placeholders, its binds and its reader must change together.
 * No method opens a transaction; the caller's transaction decides when the writes take effect.
 */
#include "storage/sqlite/sqlite_document_repo.h"

#include "storage/sqlite/sqlite_db.h"

namespace mv::storage::sqlite {

// Plain CREATE statements without IF NOT EXISTS, so running the text twice on one database fails.
// The tables it refers to must exist before rows are written, because connections enforce foreign
// keys.
const char* documents_schema_sql() {
  return R"SQL(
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
}

// The primary key allows one row per business and alert, which the upsert in dismiss relies on.
// WITHOUT ROWID stores the rows in key order, so reading one business's dismissals is a single
// range scan.
const char* alert_dismissals_schema_sql() {
  return R"SQL(
CREATE TABLE alert_dismissals (
  business_id TEXT NOT NULL REFERENCES businesses(id),
  alert_id TEXT NOT NULL,
  dismissed_at INTEGER NOT NULL,
  PRIMARY KEY (business_id, alert_id)
) WITHOUT ROWID;
)SQL";
}

namespace {

// Thirteen columns, in the order that both insert and read_document count on.
#define MV_DOCUMENT_COLUMNS                                                               \
  "row_id, business_id, kind, doc_id, client, amount_kobo, date, due, validity, status, " \
  "client_created_at, created_by, created_at"

// Result columns count from 0, while bound parameters count from 1. The index only moves forward,
// so a line added or moved here shifts every field after it: amount_kobo must stay at 5 and
// created_at at 12.
DocumentRow read_document(const Query& q) {
  DocumentRow r;
  int c = 0;
  r.row_id = q.text(c++);
  r.business_id = q.text(c++);
  r.kind = q.text(c++);
  r.doc_id = q.text(c++);
  r.client = q.text(c++);
  r.amount_kobo = q.int64(c++);
  r.date = q.text(c++);
  r.due = q.text(c++);
  r.validity = q.text(c++);
  r.status = q.text(c++);
  // Read as optional so that a NULL stays distinct from an empty text.
  r.client_created_at = q.opt_text(c++);
  r.created_by = q.text(c++);
  r.created_at = q.int64(c++);
  return r;
}

class SqliteDocumentRepo : public DocumentRepo {
 public:
  explicit SqliteDocumentRepo(Db& db) : db_(db) {}

  void insert(const DocumentRow& r) override {
    // A repeated row_id, an unknown business or user, or a kind other than the two the table
    // allows makes run throw ConstraintError.
    Query(db_, "INSERT INTO documents(" MV_DOCUMENT_COLUMNS ") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)")
        .bind(r.row_id)
        .bind(r.business_id)
        .bind(r.kind)
        .bind(r.doc_id)
        .bind(r.client)
        .bind(r.amount_kobo)
        .bind(r.date)
        .bind(r.due)
        .bind(r.validity)
        .bind(r.status)
        .bind(r.client_created_at)
        .bind(r.created_by)
        .bind(r.created_at)
        .run();
  }

  std::vector<DocumentRow> list(const std::string& business_id, const std::string& kind,
                                int64_t offset, int64_t limit) override {
    // The tie-break is SQLite's built-in rowid, not the row_id column: documents made in the same
    // millisecond keep one order, so pages neither repeat nor skip them while the table is
    // unchanged.
    Query q(db_, "SELECT " MV_DOCUMENT_COLUMNS
                 " FROM documents WHERE business_id = ? AND kind = ? "
                 "ORDER BY created_at, rowid LIMIT ? OFFSET ?");
    // The limit is bound before the offset, following the SQL and not the parameter list. With
    // offset 20 and limit 10 the binds are 10, then 20, giving rows 21 to 30. SQLite takes a
    // negative limit as no limit.
    q.bind(business_id).bind(kind).bind(limit).bind(offset);
    std::vector<DocumentRow> out;
    while (q.next()) out.push_back(read_document(q));
    return out;
  }

  int64_t count(const std::string& business_id, const std::string& kind) override {
    Query q(db_, "SELECT COUNT(*) FROM documents WHERE business_id = ? AND kind = ?");
    q.bind(business_id).bind(kind);
    return q.next() ? q.int64(0) : 0;
  }

  // Document numbers may repeat, so one call can delete several rows; the result says how many,
  // and 0 means none matched.
  int64_t remove(const std::string& business_id, const std::string& kind,
                 const std::string& doc_id) override {
    Query(db_, "DELETE FROM documents WHERE business_id = ? AND kind = ? AND doc_id = ?")
        .bind(business_id)
        .bind(kind)
        .bind(doc_id)
        .run();
    // Must directly follow the DELETE, since the connection keeps only the count of its latest
    // write.
    return db_.changes();
  }

 private:
  Db& db_;
};

// The last two columns come from the joined tables, so this list serves reads only and insert
// spells out its own.
#define MV_EXPENSE_COLUMNS                                                                \
  "e.id, e.business_id, e.branch_id, e.title, e.description, e.category, e.amount_kobo, " \
  "e.date, e.created_by, e.created_at, e.updated_at, b.branch_name, u.name"

// LEFT JOIN keeps an expense whose branch or user is not found, with NULL for the name. Matching
// the business as well keeps another business's names out.
#define MV_EXPENSE_FROM                                                           \
  " FROM expenses e"                                                              \
  " LEFT JOIN branches b ON b.id = e.branch_id AND b.business_id = e.business_id" \
  " LEFT JOIN users u ON u.id = e.created_by AND u.business_id = e.business_id"

ExpenseRow read_expense(const Query& q) {
  ExpenseRow r;
  int c = 0;
  r.id = q.text(c++);
  r.business_id = q.text(c++);
  r.branch_id = q.text(c++);
  r.title = q.text(c++);
  r.description = q.text(c++);
  r.category = q.text(c++);
  r.amount_kobo = q.int64(c++);
  r.date = q.text(c++);
  r.created_by = q.text(c++);
  r.created_at = q.int64(c++);
  r.updated_at = q.int64(c++);
  r.branch_name = q.opt_text(c++);
  r.created_by_name = q.opt_text(c++);
  return r;
}

// Makes a contains pattern in which the user's wildcards are literal: 5%_a becomes %5\%\_a%. The
// backslashes work only with the ESCAPE clause in expense_where. An empty text gives %%, which
// matches every title.
std::string like_pattern(const std::string& text) {
  std::string out = "%";
  for (char ch : text) {
    if (ch == '%' || ch == '_' || ch == '\\') out += '\\';
    out += ch;
  }
  return out + "%";
}

// The WHERE of a list or count, from fixed fragments; values are bound by
// bind_expense_filter in the same order.
std::string expense_where(const ExpenseFilter& f) {
  std::string sql = " WHERE e.business_id = ? AND e.deleted_at IS NULL";
  if (f.category) sql += " AND e.category = ?";
  // The parentheses matter: without them the OR would let a matching description through from any
  // business, deleted rows included.
  if (f.search) sql += " AND (e.title LIKE ? ESCAPE '\\' OR e.description LIKE ? ESCAPE '\\')";
  return sql;
}

void bind_expense_filter(Query& q, const std::string& business_id, const ExpenseFilter& f) {
  q.bind(business_id);
  if (f.category) q.bind(*f.category);
  if (f.search) {
    std::string p = like_pattern(*f.search);
    // Bound twice, once for the title and once for the description. The bind copies the text, so
    // the local string may go.
    q.bind(p).bind(p);
  }
}

class SqliteExpenseRepo : public ExpenseRepo {
 public:
  explicit SqliteExpenseRepo(Db& db) : db_(db) {}

  void insert(const ExpenseRow& r) override {
    Query(db_,
          "INSERT INTO expenses(id, business_id, branch_id, title, description, category, "
          "amount_kobo, date, created_by, created_at, updated_at) VALUES (?,?,?,?,?,?,?,?,?,?,?)")
        .bind(r.id)
        .bind(r.business_id)
        .bind(r.branch_id)
        .bind(r.title)
        .bind(r.description)
        .bind(r.category)
        .bind(r.amount_kobo)
        .bind(r.date)
        .bind(r.created_by)
        .bind(r.created_at)
        .bind(r.updated_at)
        .run();
  }

  std::vector<ExpenseRow> list(const std::string& business_id, const ExpenseFilter& filter,
                               int64_t offset, int64_t limit) override {
    // Statements are cached by their text, and the filter picks one of a few
    // fixed texts, so the cache stays small.
    std::string sql = "SELECT " MV_EXPENSE_COLUMNS MV_EXPENSE_FROM + expense_where(filter) +
                      " ORDER BY e.date DESC, e.created_at DESC, e.rowid DESC LIMIT ? OFFSET ?";
    // The cache keeps its own copy of the text, so sql need not outlive the call. Two live queries
    // with the same text would share one statement and disturb each other.
    Query q(db_, sql.c_str());
    bind_expense_filter(q, business_id, filter);
    q.bind(limit).bind(offset);
    std::vector<ExpenseRow> out;
    while (q.next()) out.push_back(read_expense(q));
    return out;
  }

  int64_t count(const std::string& business_id, const ExpenseFilter& filter) override {
    // The filter names only expense columns, so the joins are left out, but the alias e must stay
    // because expense_where uses it.
    std::string sql = "SELECT COUNT(*) FROM expenses e" + expense_where(filter);
    Query q(db_, sql.c_str());
    bind_expense_filter(q, business_id, filter);
    return q.next() ? q.int64(0) : 0;
  }

 private:
  Db& db_;
};

class SqliteAlertDismissalRepo : public AlertDismissalRepo {
 public:
  explicit SqliteAlertDismissalRepo(Db& db) : db_(db) {}

  void dismiss(const std::string& business_id, const std::string& alert_id, int64_t now) override {
    // A repeated dismissal keeps the later time: with 500 stored, 300 changes nothing and 900
    // replaces it.
    Query(db_,
          "INSERT INTO alert_dismissals(business_id, alert_id, dismissed_at) VALUES (?,?,?) "
          "ON CONFLICT(business_id, alert_id) DO UPDATE SET dismissed_at = "
          "MAX(dismissed_at, excluded.dismissed_at)")
        .bind(business_id)
        .bind(alert_id)
        .bind(now)
        .run();
  }

  std::map<std::string, int64_t> all(const std::string& business_id) override {
    Query q(db_, "SELECT alert_id, dismissed_at FROM alert_dismissals WHERE business_id = ?");
    q.bind(business_id);
    std::map<std::string, int64_t> out;
    while (q.next()) out[q.text(0)] = q.int64(1);
    return out;
  }

 private:
  Db& db_;
};

}  // namespace

// The repositories made here and below hold a reference to db, which must outlive them.
std::unique_ptr<AlertDismissalRepo> make_alert_dismissal_repo(Db& db) {
  return std::make_unique<SqliteAlertDismissalRepo>(db);
}

std::unique_ptr<DocumentRepo> make_document_repo(Db& db) {
  return std::make_unique<SqliteDocumentRepo>(db);
}

std::unique_ptr<ExpenseRepo> make_expense_repo(Db& db) {
  return std::make_unique<SqliteExpenseRepo>(db);
}

}  // namespace mv::storage::sqlite
