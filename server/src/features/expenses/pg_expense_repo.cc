/*
 * Reads and writes expenses in PostgreSQL through numbered placeholders. Listing and counting
 * build their WHERE from the same two helpers, one writing the text and the other binding the
 * values in the same order, so a page and its total cover the same rows. The selected columns and
 * the row reader are likewise a pair that must agree by position. Removal only stamps a row, and
 * the other statements on existing rows skip the stamped ones.
 */
#include <optional>
#include <string>
#include <vector>

#include "features/expenses/expense_family.h"
#include "features/expenses/expense_repo.h"
#include "storage/like_pattern.h"
#include "storage/postgres/pg_db.h"
#include "storage/postgres/pg_engine.h"

namespace mv::storage::postgres {
namespace {

// read_expense takes these by position, from 0 for e.id to 12 for u.name, so a column added or
// moved here must be added or moved there too.
#define MV_EXPENSE_COLUMNS                                                                \
  "e.id, e.business_id, e.branch_id, e.title, e.description, e.category, e.amount_kobo, " \
  "e.date, e.created_by, e.created_at, e.updated_at, b.branch_name, u.name"

// Left joins keep an expense whose branch or user row is not found, with a null name. Matching
// business_id as well keeps another business's names out.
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

// The WHERE of a list or count, from fixed fragments; values are bound by
// bind_expense_filter in the same order, and the placeholders after them start
// at `*next`. ILIKE ignores case as SQLite's LIKE does.
std::string expense_where(const ExpenseFilter& f, int* next) {
  // With both filters set, $1 is the business, $2 the category, $3 the search and *next becomes 4;
  // with neither, *next is 2.
  int n = 1;
  auto param = [&n] { return "$" + std::to_string(n++); };
  std::string sql = " WHERE e.business_id = " + param() + " AND e.deleted_at IS NULL";
  if (f.category) sql += " AND e.category = " + param();
  if (f.search) {
    // Taken once and written twice: PostgreSQL lets a numbered placeholder repeat, so the search
    // is bound once for both columns.
    std::string p = param();
    sql +=
        " AND (e.title ILIKE " + p + " ESCAPE '\\' OR e.description ILIKE " + p + " ESCAPE '\\')";
  }
  *next = n;
  return sql;
}

void bind_expense_filter(Query& q, const std::string& business_id, const ExpenseFilter& f) {
  q.bind(business_id);
  if (f.category) q.bind(*f.category);
  if (f.search) q.bind(contains_pattern(*f.search));
}

class PgExpenseRepo : public ExpenseRepo {
 public:
  explicit PgExpenseRepo(Db& db) : db_(db) {}

  void insert(const ExpenseRow& r) override {
    Query(db_,
          "INSERT INTO expenses(id, business_id, branch_id, title, description, category, "
          "amount_kobo, date, created_by, created_at, updated_at) "
          "VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10,$11)")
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
    // fixed texts, so the cache stays small. `seq` is the order of recording.
    int next = 0;
    std::string sql = "SELECT " MV_EXPENSE_COLUMNS MV_EXPENSE_FROM + expense_where(filter, &next);
    // created_at and then seq settle ties between expenses of one day, which keeps the order
    // steady from page to page.
    sql += " ORDER BY e.date DESC, e.created_at DESC, e.seq DESC LIMIT $" + std::to_string(next) +
           " OFFSET $" + std::to_string(next + 1);
    Query q(db_, sql.c_str());
    bind_expense_filter(q, business_id, filter);
    // LIMIT has the lower placeholder number, so limit is bound first although offset comes first
    // in the parameters.
    q.bind(limit).bind(offset);
    std::vector<ExpenseRow> out;
    while (q.next()) out.push_back(read_expense(q));
    return out;
  }

  int64_t count(const std::string& business_id, const ExpenseFilter& filter) override {
    int next = 0;
    // The joins are left out because the filter touches only columns of expenses; next goes
    // unused, as no placeholders follow.
    std::string sql = "SELECT COUNT(*) FROM expenses e" + expense_where(filter, &next);
    Query q(db_, sql.c_str());
    bind_expense_filter(q, business_id, filter);
    return q.next() ? q.int64(0) : 0;
  }

  std::optional<ExpenseRow> find(const std::string& business_id, const std::string& id) override {
    Query q(db_, "SELECT " MV_EXPENSE_COLUMNS MV_EXPENSE_FROM
                 " WHERE e.business_id = $1 AND e.id = $2 AND e.deleted_at IS NULL");
    q.bind(business_id).bind(id);
    if (!q.next()) return std::nullopt;
    return read_expense(q);
  }

  // created_by and created_at are not in the SET, so they keep what insert stored. When no live
  // row matches, nothing is changed.
  void update(const ExpenseRow& r) override {
    Query(db_,
          "UPDATE expenses SET branch_id = $3, title = $4, description = $5, category = $6, "
          "amount_kobo = $7, date = $8, updated_at = $9 WHERE business_id = $1 AND id = $2 AND "
          "deleted_at IS NULL")
        .bind(r.business_id)
        .bind(r.id)
        .bind(r.branch_id)
        .bind(r.title)
        .bind(r.description)
        .bind(r.category)
        .bind(r.amount_kobo)
        .bind(r.date)
        .bind(r.updated_at)
        .run();
  }

  // A second removal matches no row, so deleted_at keeps the time of the first.
  void remove(const std::string& business_id, const std::string& id, int64_t now) override {
    Query(db_,
          "UPDATE expenses SET deleted_at = $3 WHERE business_id = $1 AND id = $2 AND deleted_at "
          "IS NULL")
        .bind(business_id)
        .bind(id)
        .bind(now)
        .run();
  }

 private:
  Db& db_;
};

}  // namespace

void add_expense_repos(PgEngine& engine) { engine.add_repo<ExpenseRepo, PgExpenseRepo>(); }

}  // namespace mv::storage::postgres
