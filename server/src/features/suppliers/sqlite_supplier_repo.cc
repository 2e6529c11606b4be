/*
 * Keeps suppliers in SQLite, with the same behaviour towards callers as the PostgreSQL repository.
 * Its placeholders are plain question marks, so values are matched purely by the order of the bind
 * calls: filter first, then limit and offset. List and count share the filter helpers, which keeps
 * a page and its total in agreement.
 */
#include <optional>
#include <string>
#include <vector>

#include "features/suppliers/supplier_family.h"
#include "features/suppliers/supplier_repo.h"
#include "features/suppliers/supplier_rows.h"
#include "storage/like_pattern.h"
#include "storage/sqlite/sqlite_db.h"
#include "storage/sqlite/sqlite_engine.h"

namespace mv::storage::sqlite {
namespace {

// The WHERE of a list or count; bind_filter binds its values in order.
// LIKE ignores ASCII case.
std::string supplier_where(const std::optional<std::string>& search) {
  // Each ? is a parameter of its own, so a search needs six values: the business, then the pattern
  // once for each of the five columns.
  return search ? " WHERE business_id = ? AND (name LIKE ? ESCAPE '\\' OR contact_person LIKE ? "
                  "ESCAPE '\\' OR phone LIKE ? ESCAPE '\\' OR email LIKE ? ESCAPE '\\' OR "
                  "category LIKE ? ESCAPE '\\')"
                : " WHERE business_id = ?";
}

void bind_filter(Query& q, const std::string& business_id,
                 const std::optional<std::string>& search) {
  q.bind(business_id);
  if (!search) return;
  std::string p = contains_pattern(*search);
  // The five must equal the number of LIKE terms in supplier_where; a column added there needs one
  // more bind here, or limit and offset land in the wrong places.
  for (int i = 0; i < 5; ++i) q.bind(p);
}

class SqliteSupplierRepo : public SupplierRepo {
 public:
  explicit SqliteSupplierRepo(Db& db) : db_(db) {}

  void insert(const SupplierRow& r) override {
    // One ? for each of the ten names in MV_SUPPLIER_COLUMNS, in that order.
    Query q(db_, "INSERT INTO suppliers(" MV_SUPPLIER_COLUMNS ") VALUES (?,?,?,?,?,?,?,?,?,?)");
    bind_supplier(q, r).run();
  }

  std::optional<SupplierRow> find(const std::string& business_id, const std::string& id) override {
    Query q(db_, "SELECT " MV_SUPPLIER_COLUMNS " FROM suppliers WHERE business_id = ? AND id = ?");
    q.bind(business_id).bind(id);
    if (!q.next()) return std::nullopt;
    return read_supplier(q);
  }

  std::vector<SupplierRow> list(const std::string& business_id,
                                const std::optional<std::string>& search, int64_t offset,
                                int64_t limit) override {
    // Business, name without case, then id is also the order of the suppliers_by_name index. The
    // id keeps equal names in a fixed order from page to page.
    std::string sql = "SELECT " MV_SUPPLIER_COLUMNS " FROM suppliers" + supplier_where(search) +
                      " ORDER BY name COLLATE NOCASE, id LIMIT ? OFFSET ?";
    Query q(db_, sql.c_str());
    bind_filter(q, business_id, search);
    // A negative limit goes through unchanged, because SQLite itself takes it as no limit.
    q.bind(limit).bind(offset);
    std::vector<SupplierRow> out;
    while (q.next()) out.push_back(read_supplier(q));
    return out;
  }

  int64_t count(const std::string& business_id, const std::optional<std::string>& search) override {
    std::string sql = "SELECT COUNT(*) FROM suppliers" + supplier_where(search);
    Query q(db_, sql.c_str());
    bind_filter(q, business_id, search);
    return q.next() ? q.int64(0) : 0;
  }

  void update(const SupplierRow& r) override {
    // Leaves created_at alone. The two key values come last, in the order bind_supplier_update
    // gives them.
    Query q(db_,
            "UPDATE suppliers SET name = ?, contact_person = ?, phone = ?, email = ?, address = ?, "
            "category = ?, updated_at = ? WHERE business_id = ? AND id = ?");
    bind_supplier_update(q, r).run();
  }

  void remove(const std::string& business_id, const std::string& id) override {
    Query(db_, "DELETE FROM suppliers WHERE business_id = ? AND id = ?")
        .bind(business_id)
        .bind(id)
        .run();
  }

 private:
  Db& db_;
};

}  // namespace

void add_supplier_repos(SqliteEngine& engine) {
  engine.add_repo<SupplierRepo, SqliteSupplierRepo>();
}

}  // namespace mv::storage::sqlite
