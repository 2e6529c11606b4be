/*
 * Keeps item categories in PostgreSQL and answers searches, pages and name checks on them. list
 * and count share category_where and bind_filter, so a page and its total use the same filter; the
 * two helpers must stay in step, since one writes the placeholders and the other binds them. Names
 * are compared under COLLATE "C" throughout, to match the ASCII-only case folding of SQLite.
 * Changes are single statements, and the caller's transaction ties them together.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "features/categories/category_family.h"
#include "features/categories/category_repo.h"
#include "features/categories/category_rows.h"
#include "storage/like_pattern.h"
#include "storage/postgres/pg_db.h"
#include "storage/postgres/pg_engine.h"

namespace mv::storage::postgres {
namespace {

// The WHERE of a list or count; bind_filter binds its values in order, and
// the placeholders after them start at `*next`. Under COLLATE "C", ILIKE
// folds ASCII letters only, as SQLite's LIKE does.
std::string category_where(const std::optional<std::string>& search, int* next) {
  *next = search ? 3 : 2;
  // With a search the filter uses $1 and $2, so LIMIT and OFFSET become $3 and $4; without one
  // they are $2 and $3. ESCAPE makes the backslash the character that turns % and _ into plain
  // text.
  return search ? " WHERE business_id = $1 AND name COLLATE \"C\" ILIKE $2 ESCAPE '\\'"
                : " WHERE business_id = $1";
}

// Must run before other values are bound, because the filter's placeholders have the lowest
// numbers.
void bind_filter(Query& q, const std::string& business_id,
                 const std::optional<std::string>& search) {
  q.bind(business_id);
  if (search) q.bind(contains_pattern(*search));
}

class PgCategoryRepo : public CategoryRepo {
 public:
  explicit PgCategoryRepo(Db& db) : db_(db) {}

  void insert(const CategoryRow& r) override {
    // Seven placeholders, in the order of MV_CATEGORY_COLUMNS and bind_category.
    Query q(db_, "INSERT INTO categories(" MV_CATEGORY_COLUMNS ") VALUES ($1,$2,$3,$4,$5,$6,$7)");
    bind_category(q, r).run();
  }

  std::optional<CategoryRow> find(const std::string& business_id, const std::string& id) override {
    Query q(db_,
            "SELECT " MV_CATEGORY_COLUMNS " FROM categories WHERE business_id = $1 AND id = $2");
    q.bind(business_id).bind(id);
    if (!q.next()) return std::nullopt;
    return read_category(q);
  }

  std::vector<CategoryRow> list(const std::string& business_id,
                                const std::optional<std::string>& search,
                                const domain::PageWindow& window) override {
    // Names compare with ASCII letters folded, as SQLite's NOCASE and the
    // unique index on categories do; a NULL limit is PostgreSQL's "no limit"
    // (a negative one is an error there).
    int next = 0;
    // The WHERE first: it decides the numbers of the placeholders after it.
    std::string where = category_where(search, &next);
    // A window counted from the end sorts both keys backwards, so its order is the exact mirror of
    // the normal one. The id makes the order total, without which rows could repeat or go missing
    // between pages.
    std::string sql =
        "SELECT " MV_CATEGORY_COLUMNS " FROM categories" + where +
        (window.from_end ? " ORDER BY lower(name COLLATE \"C\") DESC, id COLLATE \"C\" DESC"
                         : " ORDER BY lower(name COLLATE \"C\"), id COLLATE \"C\"") +
        " LIMIT $" + std::to_string(next) + " OFFSET $" + std::to_string(next + 1);
    Query q(db_, sql.c_str());
    bind_filter(q, business_id, search);
    // A negative take is bound as NULL, meaning no limit; take and skip follow the filter values
    // to fit the last two placeholders.
    q.bind(window.take < 0 ? std::nullopt : std::optional<int64_t>(window.take)).bind(window.skip);
    std::vector<CategoryRow> out;
    while (q.next()) out.push_back(read_category(q));
    // Rows read from the end arrive last first. For names a to e with take 2 and skip 0 the query
    // gives e, d, and this returns d, e.
    if (window.from_end) std::reverse(out.begin(), out.end());
    return out;
  }

  int64_t count(const std::string& business_id, const std::optional<std::string>& search) override {
    if (!search) {
      // Reads the kept total instead of counting rows; a business with no row in category_counts
      // has a total of 0.
      Query q(db_, "SELECT total FROM category_counts WHERE business_id = $1");
      q.bind(business_id);
      return q.next() ? q.int64(0) : 0;
    }
    // Only the filter's text is needed here; the number left in next is not used, as no
    // placeholder follows.
    int next = 0;
    std::string sql = "SELECT COUNT(*) FROM categories" + category_where(search, &next);
    Query q(db_, sql.c_str());
    bind_filter(q, business_id, search);
    return q.next() ? q.int64(0) : 0;
  }

  bool name_taken(const std::string& business_id, const std::string& name,
                  const std::string& except_id) override {
    // Both sides are folded the same way, so "Tea" and "TEA" clash. The cast fixes the parameter's
    // type as text. One returned row is enough to answer, so nothing is read from it.
    Query q(db_,
            "SELECT 1 FROM categories WHERE business_id = $1 AND lower(name COLLATE \"C\") = "
            "lower($2::text COLLATE \"C\") "
            "AND id <> $3");
    q.bind(business_id).bind(name).bind(except_id);
    return q.next();
  }

  void update(const CategoryRow& r) override {
    // The two key values come last, as bind_category_update binds them; created_at is not changed.
    Query q(db_,
            "UPDATE categories SET name = $1, description = $2, is_active = $3, updated_at = $4 "
            "WHERE business_id = $5 AND id = $6");
    bind_category_update(q, r).run();
  }

  void remove(const std::string& business_id, const std::string& id) override {
    Query(db_, "DELETE FROM categories WHERE business_id = $1 AND id = $2")
        .bind(business_id)
        .bind(id)
        .run();
  }

  // Items hold the category's id in their category column, and an empty string there means none.
  // The new time is bound first because it is $1. Only items that had this category are stamped.
  void clear_from_items(const std::string& business_id, const std::string& id,
                        int64_t now) override {
    Query(db_,
          "UPDATE inventory_items SET category = '', updated_at = $1 WHERE business_id = $2 AND "
          "category = $3")
        .bind(now)
        .bind(business_id)
        .bind(id)
        .run();
  }

 private:
  // Not owned; the Db must live longer than the repository.
  Db& db_;
};

}  // namespace

void add_category_repos(PgEngine& engine) { engine.add_repo<CategoryRepo, PgCategoryRepo>(); }

}  // namespace mv::storage::postgres
