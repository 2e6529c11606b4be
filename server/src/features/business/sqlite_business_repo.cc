/*
 * Holds the SQLite statements for business records, with row conversion left to the helpers shared
 * with PostgreSQL. Values are matched to question marks purely by position, so a change to the
 * column list must reach the insert's thirteen marks too.
 */
#include <string>

#include "features/business/business_family.h"
#include "features/business/business_repo.h"
#include "features/business/business_rows.h"
#include "storage/sqlite/sqlite_db.h"
#include "storage/sqlite/sqlite_engine.h"

namespace mv::storage::sqlite {
namespace {

class SqliteBusinessRepo : public BusinessRepo {
 public:
  explicit SqliteBusinessRepo(Db& db) : db_(db) {}

  void insert(const BusinessRow& r) override {
    Query q(db_,
            "INSERT INTO businesses(" MV_BUSINESS_COLUMNS ") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
    bind_business(q, r).run();
  }

  std::optional<BusinessRow> find(const std::string& id) override {
    Query q(db_, "SELECT " MV_BUSINESS_COLUMNS " FROM businesses WHERE id = ?");
    q.bind(id);
    if (!q.next()) return std::nullopt;
    return read_business(q);
  }

  void update_branding(const BusinessRow& r) override {
    // The six branding marks come first and the id last, the order bind_branding uses; swapping
    // two columns here would store values under the wrong names without an SQL error.
    Query q(db_,
            "UPDATE businesses SET website = ?, contact_email = ?, contact_phone = ?, logo = ?, "
            "owner_signature = ?, brand_colors = ? WHERE id = ?");
    bind_branding(q, r).run();
  }

 private:
  Db& db_;
};

}  // namespace

void add_business_repos(SqliteEngine& engine) {
  engine.add_repo<BusinessRepo, SqliteBusinessRepo>();
}

}  // namespace mv::storage::sqlite
