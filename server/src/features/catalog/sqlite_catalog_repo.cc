/*
 * Keeps a business's catalogue items in SQLite, answering the same CatalogRepo calls as the
 * PostgreSQL class. Each method prepares one Query on the engine's Db, binds its values and runs
 * it or reads its rows. Placeholders here are bare question marks, so the order of the bind calls
 * alone decides which value goes where. add_catalog_repos registers the class with the engine.
 */
#include <optional>
#include <string>
#include <vector>

#include "features/catalog/catalog_family.h"
#include "features/catalog/catalog_repo.h"
#include "features/catalog/catalog_rows.h"
#include "storage/sqlite/sqlite_db.h"
#include "storage/sqlite/sqlite_engine.h"

namespace mv::storage::sqlite {
namespace {

class SqliteCatalogRepo : public CatalogRepo {
 public:
  explicit SqliteCatalogRepo(Db& db) : db_(db) {}

  void insert(const CatalogItemRow& r) override {
    // Ten question marks, one for each column of MV_CATALOG_COLUMNS; a new column needs a change
    // here, in that list and in bind_catalog_item.
    Query q(db_, "INSERT INTO catalog_items(" MV_CATALOG_COLUMNS ") VALUES (?,?,?,?,?,?,?,?,?,?)");
    bind_catalog_item(q, r).run();
  }

  std::optional<CatalogItemRow> find(const std::string& business_id,
                                     const std::string& id) override {
    // The business is part of the key, so an item of another business is not found even when its
    // id is right.
    Query q(db_,
            "SELECT " MV_CATALOG_COLUMNS " FROM catalog_items WHERE business_id = ? AND id = ?");
    q.bind(business_id).bind(id);
    if (!q.next()) return std::nullopt;
    return read_catalog_item(q);
  }

  std::vector<CatalogItemRow> list(const std::string& business_id) override {
    // Oldest first, with the id deciding between equal times so that the order is the same on
    // every call.
    Query q(db_, "SELECT " MV_CATALOG_COLUMNS
                 " FROM catalog_items WHERE business_id = ? ORDER BY created_at, id");
    q.bind(business_id);
    std::vector<CatalogItemRow> out;
    while (q.next()) out.push_back(read_catalog_item(q));
    return out;
  }

  std::optional<int64_t> last_created_at(const std::string& business_id) override {
    // With no items the aggregate still returns a single row holding NULL, which opt_int64 reads
    // as an optional.
    Query q(db_, "SELECT MAX(created_at) FROM catalog_items WHERE business_id = ?");
    q.bind(business_id);
    if (!q.next()) return std::nullopt;
    return q.opt_int64(0);
  }

  void update(const CatalogItemRow& r) override {
    // An id that matches no row changes nothing and is not reported by this method; created_at is
    // left alone.
    Query q(db_,
            "UPDATE catalog_items SET name = ?, description = ?, price_hundredths = ?, type = ?, "
            "unit = ?, currency = ?, updated_at = ? WHERE business_id = ? AND id = ?");
    bind_catalog_item_update(q, r).run();
  }

  void remove(const std::string& business_id, const std::string& id) override {
    Query(db_, "DELETE FROM catalog_items WHERE business_id = ? AND id = ?")
        .bind(business_id)
        .bind(id)
        .run();
  }

 private:
  // Borrowed from the engine side; the repository must not be used after the Db is gone.
  Db& db_;
};

}  // namespace

void add_catalog_repos(SqliteEngine& engine) { engine.add_repo<CatalogRepo, SqliteCatalogRepo>(); }

}  // namespace mv::storage::sqlite
