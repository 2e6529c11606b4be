/*
 * Reads and writes business records in PostgreSQL. The shared row helpers fix the column and
 * binding order, and the SQL here must number its placeholders to match. Brand colours pass
 * through those helpers as one comma-separated text value.
 */
#include <string>

#include "features/business/business_family.h"
#include "features/business/business_repo.h"
#include "features/business/business_rows.h"
#include "storage/postgres/pg_db.h"
#include "storage/postgres/pg_engine.h"

namespace mv::storage::postgres {
namespace {

class PgBusinessRepo : public BusinessRepo {
 public:
  explicit PgBusinessRepo(Db& db) : db_(db) {}

  void insert(const BusinessRow& r) override {
    Query q(db_, "INSERT INTO businesses(" MV_BUSINESS_COLUMNS
                 ") VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10,$11,$12,$13)");
    bind_business(q, r).run();
  }

  std::optional<BusinessRow> find(const std::string& id) override {
    Query q(db_, "SELECT " MV_BUSINESS_COLUMNS " FROM businesses WHERE id = $1");
    q.bind(id);
    if (!q.next()) return std::nullopt;
    return read_business(q);
  }

  void update_branding(const BusinessRow& r) override {
    // Only the branding columns are set, so name, address and the rest of the row stay untouched
    // whatever `r` holds. The id is bound last, as $7.
    Query q(
        db_,
        "UPDATE businesses SET website = $1, contact_email = $2, contact_phone = $3, logo = $4, "
        "owner_signature = $5, brand_colors = $6 WHERE id = $7");
    bind_branding(q, r).run();
  }

 private:
  Db& db_;
};

}  // namespace

void add_business_repos(PgEngine& engine) { engine.add_repo<BusinessRepo, PgBusinessRepo>(); }

}  // namespace mv::storage::postgres
