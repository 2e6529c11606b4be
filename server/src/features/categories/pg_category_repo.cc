#include <optional>
#include <string>
#include <vector>

#include "features/categories/category_family.h"
#include "features/categories/category_repo.h"
#include "features/categories/category_rows.h"
#include "storage/postgres/pg_db.h"
#include "storage/postgres/pg_engine.h"

namespace mv::storage::postgres {
namespace {

class PgCategoryRepo : public CategoryRepo {
 public:
  explicit PgCategoryRepo(Db& db) : db_(db) {}

  void insert(const CategoryRow& r) override {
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

  std::vector<CategoryRow> list(const std::string& business_id, int64_t offset,
                                int64_t limit) override {
    // Names compare with ASCII letters folded, as SQLite's NOCASE and the
    // unique index on categories do; a NULL limit is PostgreSQL's "no limit"
    // (a negative one is an error there).
    Query q(db_, "SELECT " MV_CATEGORY_COLUMNS
                 " FROM categories WHERE business_id = $1 "
                 "ORDER BY lower(name COLLATE \"C\"), id COLLATE \"C\" LIMIT $2 OFFSET $3");
    q.bind(business_id).bind(limit < 0 ? std::nullopt : std::optional<int64_t>(limit)).bind(offset);
    std::vector<CategoryRow> out;
    while (q.next()) out.push_back(read_category(q));
    return out;
  }

  int64_t count(const std::string& business_id) override {
    Query q(db_, "SELECT COUNT(*) FROM categories WHERE business_id = $1");
    q.bind(business_id);
    return q.next() ? q.int64(0) : 0;
  }

  bool name_taken(const std::string& business_id, const std::string& name,
                  const std::string& except_id) override {
    Query q(db_,
            "SELECT 1 FROM categories WHERE business_id = $1 AND lower(name COLLATE \"C\") = "
            "lower($2::text COLLATE \"C\") "
            "AND id <> $3");
    q.bind(business_id).bind(name).bind(except_id);
    return q.next();
  }

  void update(const CategoryRow& r) override {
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

 private:
  Db& db_;
};

}  // namespace

void add_category_repos(PgEngine& engine) { engine.add_repo<CategoryRepo, PgCategoryRepo>(); }

}  // namespace mv::storage::postgres
