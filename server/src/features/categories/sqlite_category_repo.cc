/*
 * Keeps item categories in SQLite, with the same results the other engine aims for: names ordered
 * and compared without ASCII case, and pages read from either end. list and count build their
 * filter with category_where and fill it with bind_filter, so both see the same rows for a search.
 * Values are matched to question marks by position alone, which makes the order of bind calls part
 * of each query.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "features/categories/category_family.h"
#include "features/categories/category_repo.h"
#include "features/categories/category_rows.h"
#include "storage/like_pattern.h"
#include "storage/sqlite/sqlite_db.h"
#include "storage/sqlite/sqlite_engine.h"

namespace mv::storage::sqlite {
namespace {

// The WHERE of a list or count; bind_filter binds its values in order.
// LIKE ignores ASCII case.
std::string category_where(const std::optional<std::string>& search) {
  // The ESCAPE clause is needed because SQLite's LIKE has no escape character by default.
  return search ? " WHERE business_id = ? AND name LIKE ? ESCAPE '\\'" : " WHERE business_id = ?";
}

// Binds one value or two, just as category_where writes one question mark or two; both must test
// the search in the same way.
void bind_filter(Query& q, const std::string& business_id,
                 const std::optional<std::string>& search) {
  q.bind(business_id);
  if (search) q.bind(contains_pattern(*search));
}

class SqliteCategoryRepo : public CategoryRepo {
 public:
  explicit SqliteCategoryRepo(Db& db) : db_(db) {}

  void insert(const CategoryRow& r) override {
    // One question mark for each column in MV_CATEGORY_COLUMNS.
    Query q(db_, "INSERT INTO categories(" MV_CATEGORY_COLUMNS ") VALUES (?,?,?,?,?,?,?)");
    bind_category(q, r).run();
  }

  std::optional<CategoryRow> find(const std::string& business_id, const std::string& id) override {
    Query q(db_, "SELECT " MV_CATEGORY_COLUMNS " FROM categories WHERE business_id = ? AND id = ?");
    q.bind(business_id).bind(id);
    if (!q.next()) return std::nullopt;
    return read_category(q);
  }

  std::vector<CategoryRow> list(const std::string& business_id,
                                const std::optional<std::string>& search,
                                const domain::PageWindow& window) override {
    // Reading from the end turns both sort keys round, so a far page can be taken with a small
    // offset. The id keeps names that compare equal in a fixed order.
    std::string sql = "SELECT " MV_CATEGORY_COLUMNS " FROM categories" + category_where(search) +
                      (window.from_end ? " ORDER BY name COLLATE NOCASE DESC, id DESC"
                                       : " ORDER BY name COLLATE NOCASE, id") +
                      " LIMIT ? OFFSET ?";
    Query q(db_, sql.c_str());
    bind_filter(q, business_id, search);
    // SQLite takes a negative LIMIT as no limit, so a take of -1 can be bound as it is.
    q.bind(window.take).bind(window.skip);
    std::vector<CategoryRow> out;
    while (q.next()) out.push_back(read_category(q));
    // Puts a window read from the end back in name order: rows fetched as e, d are returned as d,
    // e.
    if (window.from_end) std::reverse(out.begin(), out.end());
    return out;
  }

  int64_t count(const std::string& business_id, const std::optional<std::string>& search) override {
    if (!search) {
      // The unfiltered total is looked up rather than counted, and a missing row means 0. This
      // total must agree with the categories table for pages to come out right.
      Query q(db_, "SELECT total FROM category_counts WHERE business_id = ?");
      q.bind(business_id);
      return q.next() ? q.int64(0) : 0;
    }
    // A search has no kept total, so the matching rows are counted.
    std::string sql = "SELECT COUNT(*) FROM categories" + category_where(search);
    Query q(db_, sql.c_str());
    bind_filter(q, business_id, search);
    return q.next() ? q.int64(0) : 0;
  }

  bool name_taken(const std::string& business_id, const std::string& name,
                  const std::string& except_id) override {
    // NOCASE folds ASCII letters only, so "Tea" equals "TEA" but "É" and "é" differ. The row with
    // except_id is left out, which lets a category keep its name.
    Query q(db_,
            "SELECT 1 FROM categories WHERE business_id = ? AND name = ? COLLATE NOCASE AND "
            "id <> ?");
    q.bind(business_id).bind(name).bind(except_id);
    return q.next();
  }

  void update(const CategoryRow& r) override {
    // Sets the four editable values for the row with this business and id; if there is none,
    // nothing changes and no error is raised here.
    Query q(db_,
            "UPDATE categories SET name = ?, description = ?, is_active = ?, updated_at = ? "
            "WHERE business_id = ? AND id = ?");
    bind_category_update(q, r).run();
  }

  void remove(const std::string& business_id, const std::string& id) override {
    Query(db_, "DELETE FROM categories WHERE business_id = ? AND id = ?")
        .bind(business_id)
        .bind(id)
        .run();
  }

  // Removes the category from items by writing an empty string, not NULL. The bind order is time,
  // business, category id, as in the statement, and the business condition keeps other businesses'
  // items untouched.
  void clear_from_items(const std::string& business_id, const std::string& id,
                        int64_t now) override {
    Query(db_,
          "UPDATE inventory_items SET category = '', updated_at = ? WHERE business_id = ? AND "
          "category = ?")
        .bind(now)
        .bind(business_id)
        .bind(id)
        .run();
  }

 private:
  // A borrowed reference that must stay valid for as long as the repository is used.
  Db& db_;
};

}  // namespace

void add_category_repos(SqliteEngine& engine) {
  engine.add_repo<CategoryRepo, SqliteCategoryRepo>();
}

}  // namespace mv::storage::sqlite
