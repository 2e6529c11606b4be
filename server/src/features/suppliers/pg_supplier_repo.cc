/*
 * Keeps suppliers in PostgreSQL. List and count build their WHERE and bind its values through the
 * same two helpers, so a page and its total filter alike. Column list, binding order and row
 * reading come from the shared templates, so the placeholders here must follow those templates.
 * Reads, updates and deletes match on business_id, so an id from another business finds nothing.
 */
#include <optional>
#include <string>
#include <vector>

#include "features/suppliers/supplier_family.h"
#include "features/suppliers/supplier_repo.h"
#include "features/suppliers/supplier_rows.h"
#include "storage/like_pattern.h"
#include "storage/postgres/pg_db.h"
#include "storage/postgres/pg_engine.h"

namespace mv::storage::postgres {
namespace {

// The WHERE of a list or count; bind_filter binds its values in order, and
// the placeholders after them start at `*next`. ILIKE ignores case as
// SQLite's LIKE does.
std::string supplier_where(const std::optional<std::string>& search, int* next) {
  *next = search ? 3 : 2;
  // $2 appears five times but is one value, since a numbered placeholder may repeat. A search
  // therefore uses up $1 and $2 and leaves 3 as the next number; without one it is 2.
  return search ? " WHERE business_id = $1 AND (name ILIKE $2 ESCAPE '\\' OR contact_person ILIKE "
                  "$2 ESCAPE '\\' OR phone ILIKE $2 ESCAPE '\\' OR email ILIKE $2 ESCAPE '\\' OR "
                  "category ILIKE $2 ESCAPE '\\')"
                : " WHERE business_id = $1";
}

void bind_filter(Query& q, const std::string& business_id,
                 const std::optional<std::string>& search) {
  q.bind(business_id);
  // Bound once for all five uses of $2.
  if (search) q.bind(contains_pattern(*search));
}

class PgSupplierRepo : public SupplierRepo {
 public:
  explicit PgSupplierRepo(Db& db) : db_(db) {}

  void insert(const SupplierRow& r) override {
    // Ten placeholders for the ten names in MV_SUPPLIER_COLUMNS; a new column must be added here,
    // in the macro and in both the binding and reading templates.
    Query q(db_, "INSERT INTO suppliers(" MV_SUPPLIER_COLUMNS
                 ") VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10)");
    bind_supplier(q, r).run();
  }

  std::optional<SupplierRow> find(const std::string& business_id, const std::string& id) override {
    Query q(db_,
            "SELECT " MV_SUPPLIER_COLUMNS " FROM suppliers WHERE business_id = $1 AND id = $2");
    q.bind(business_id).bind(id);
    if (!q.next()) return std::nullopt;
    return read_supplier(q);
  }

  std::vector<SupplierRow> list(const std::string& business_id,
                                const std::optional<std::string>& search, int64_t offset,
                                int64_t limit) override {
    // A NULL limit is PostgreSQL's "no limit" (a negative one is an error there).
    int next = 0;
    // The WHERE first: it decides the numbers of the placeholders after it.
    std::string where = supplier_where(search, &next);
    // With a search the tail reads LIMIT $3 OFFSET $4, without one LIMIT $2 OFFSET $3. The id
    // settles the order of equal names, so rows don't shift between pages.
    std::string sql = "SELECT " MV_SUPPLIER_COLUMNS " FROM suppliers" + where +
                      " ORDER BY lower(name), id LIMIT $" + std::to_string(next) + " OFFSET $" +
                      std::to_string(next + 1);
    // The text stays in a named local declared before the query, so the pointer from c_str()
    // outlives it.
    Query q(db_, sql.c_str());
    bind_filter(q, business_id, search);
    // Must follow bind_filter, as limit and offset hold the last two numbers.
    q.bind(limit < 0 ? std::nullopt : std::optional<int64_t>(limit)).bind(offset);
    std::vector<SupplierRow> out;
    while (q.next()) out.push_back(read_supplier(q));
    return out;
  }

  int64_t count(const std::string& business_id, const std::optional<std::string>& search) override {
    int next = 0;
    std::string sql = "SELECT COUNT(*) FROM suppliers" + supplier_where(search, &next);
    Query q(db_, sql.c_str());
    bind_filter(q, business_id, search);
    return q.next() ? q.int64(0) : 0;
  }

  void update(const SupplierRow& r) override {
    // created_at is not in the SET list, so an update leaves it as stored. The key comes last, as
    // bind_supplier_update binds it.
    Query q(db_,
            "UPDATE suppliers SET name = $1, contact_person = $2, phone = $3, email = $4, "
            "address = $5, category = $6, updated_at = $7 WHERE business_id = $8 AND id = $9");
    bind_supplier_update(q, r).run();
  }

  void remove(const std::string& business_id, const std::string& id) override {
    Query(db_, "DELETE FROM suppliers WHERE business_id = $1 AND id = $2")
        .bind(business_id)
        .bind(id)
        .run();
  }

 private:
  Db& db_;
};

}  // namespace

void add_supplier_repos(PgEngine& engine) { engine.add_repo<SupplierRepo, PgSupplierRepo>(); }

}  // namespace mv::storage::postgres
