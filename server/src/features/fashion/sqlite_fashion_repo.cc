/*
 * Binds the shared fashion repositories to SQLite by giving them a Dialect that holds the database
 * types and the SQL fragments that differ between engines.
 */
#include <string>

#include "features/fashion/fashion_family.h"
#include "features/fashion/fashion_sql.h"
#include "storage/sqlite/sqlite_db.h"
#include "storage/sqlite/sqlite_engine.h"

namespace mv::storage::sqlite {
namespace {

// SQLite takes the `?` placeholders as they are; its LIKE ignores ASCII case.
struct Dialect {
  using Db = sqlite::Db;
  using Query = sqlite::Query;
  // The ESCAPE clause lets a backslash make % or _ in a search literal.
  static constexpr const char* kItemSearch = " AND name LIKE ? ESCAPE '\\'";
  // Takes three bound values, one for each column.
  static constexpr const char* kClientSearch =
      " AND (name LIKE ? ESCAPE '\\' OR phone LIKE ? ESCAPE '\\' OR email LIKE ? "
      "ESCAPE '\\')";
  static constexpr const char* kByName = "name COLLATE NOCASE";
  // The first order of a business inserts 1; later ones add 1 and return the result, in one
  // statement.
  static constexpr const char* kNextOrderNo =
      "INSERT INTO fashion_order_counters(business_id, last_no) VALUES (?, 1) "
      "ON CONFLICT(business_id) DO UPDATE SET last_no = last_no + 1 RETURNING last_no";
  static std::string sql(const std::string& text) { return text; }
};

}  // namespace

// Registers each repository interface with its SQLite build.
void add_fashion_repos(SqliteEngine& engine) {
  engine.add_repo<FashionItemRepo, fashion_sql::ItemRepo<Dialect>>();
  engine.add_repo<FashionClientRepo, fashion_sql::ClientRepo<Dialect>>();
  engine.add_repo<MeasurementRepo, fashion_sql::MeasurementRepoT<Dialect>>();
  engine.add_repo<TailoringOrderRepo, fashion_sql::OrderRepo<Dialect>>();
}

}  // namespace mv::storage::sqlite
