/*
 * Keeps a business's catalogue items in PostgreSQL. Each method builds one Query on the engine's
 * Db, binds values in placeholder order and runs it or reads its rows. The column list, the
 * binding and the row reading are shared helpers, so only the SQL text is written here.
 * add_catalog_repos registers the class as the engine's CatalogRepo.
 */
#include <optional>
#include <string>
#include <vector>

#include "features/catalog/catalog_family.h"
#include "features/catalog/catalog_repo.h"
#include "features/catalog/catalog_rows.h"
#include "storage/postgres/pg_db.h"
#include "storage/postgres/pg_engine.h"

namespace mv::storage::postgres {
namespace {

class PgCatalogRepo : public CatalogRepo {
 public:
  explicit PgCatalogRepo(Db& db) : db_(db) {}

  void insert(const CatalogItemRow& r) override {
    // The ten placeholders must match MV_CATALOG_COLUMNS in number and the order in which
    // bind_catalog_item binds.
    Query q(db_, "INSERT INTO catalog_items(" MV_CATALOG_COLUMNS
                 ") VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10)");
    bind_catalog_item(q, r).run();
  }

  std::optional<CatalogItemRow> find(const std::string& business_id,
                                     const std::string& id) override {
    // Both keys are in the WHERE, so an id that belongs to another business gives no row, the same
    // as an unknown id.
    Query q(db_,
            "SELECT " MV_CATALOG_COLUMNS " FROM catalog_items WHERE business_id = $1 AND id = $2");
    q.bind(business_id).bind(id);
    if (!q.next()) return std::nullopt;
    return read_catalog_item(q);
  }

  std::vector<CatalogItemRow> list(const std::string& business_id) override {
    // The id settles the order of items created in the same millisecond, and the sort follows the
    // index catalog_items_in_order.
    Query q(db_, "SELECT " MV_CATALOG_COLUMNS
                 " FROM catalog_items WHERE business_id = $1 ORDER BY created_at, id");
    q.bind(business_id);
    std::vector<CatalogItemRow> out;
    while (q.next()) out.push_back(read_catalog_item(q));
    return out;
  }

  std::optional<int64_t> last_created_at(const std::string& business_id) override {
    // MAX without GROUP BY returns one row even when nothing matches, with NULL in it, so an empty
    // business is told by the optional column rather than by a missing row.
    Query q(db_, "SELECT MAX(created_at) FROM catalog_items WHERE business_id = $1");
    q.bind(business_id);
    if (!q.next()) return std::nullopt;
    return q.opt_int64(0);
  }

  void update(const CatalogItemRow& r) override {
    // created_at is not in the SET list, so an update leaves it as stored. The seven new values
    // are bound first, then the key.
    Query q(
        db_,
        "UPDATE catalog_items SET name = $1, description = $2, price_hundredths = $3, type = $4, "
        "unit = $5, currency = $6, updated_at = $7 WHERE business_id = $8 AND id = $9");
    bind_catalog_item_update(q, r).run();
  }

  void remove(const std::string& business_id, const std::string& id) override {
    Query(db_, "DELETE FROM catalog_items WHERE business_id = $1 AND id = $2")
        .bind(business_id)
        .bind(id)
        .run();
  }

 private:
  // Held by reference and not owned, so the Db must outlive the repository.
  Db& db_;
};

}  // namespace

void add_catalog_repos(PgEngine& engine) { engine.add_repo<CatalogRepo, PgCatalogRepo>(); }

}  // namespace mv::storage::postgres
