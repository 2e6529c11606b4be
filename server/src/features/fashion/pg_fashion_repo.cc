#include <string>

#include "features/fashion/fashion_family.h"
#include "features/fashion/fashion_sql.h"
#include "storage/postgres/pg_db.h"
#include "storage/postgres/pg_engine.h"

namespace mv::storage::postgres {
namespace {

// PostgreSQL numbers its placeholders ($1, $2, ...); ILIKE ignores case as
// SQLite's LIKE does, and names order by lower(name) as SQLite's NOCASE does.
struct Dialect {
  using Db = postgres::Db;
  using Query = postgres::Query;
  static constexpr const char* kItemSearch = " AND name ILIKE ? ESCAPE '\\'";
  static constexpr const char* kClientSearch =
      " AND (name ILIKE ? ESCAPE '\\' OR phone ILIKE ? ESCAPE '\\' OR email ILIKE ? "
      "ESCAPE '\\')";
  static constexpr const char* kByName = "lower(name)";
  static constexpr const char* kNextOrderNo =
      "INSERT INTO fashion_order_counters(business_id, last_no) VALUES (?, 1) "
      "ON CONFLICT(business_id) DO UPDATE SET last_no = fashion_order_counters.last_no + 1 "
      "RETURNING last_no";
  // The queries hold no `?` but their placeholders.
  static std::string sql(const std::string& text) {
    std::string out;
    int n = 0;
    for (char ch : text) {
      if (ch == '?') {
        out += '$' + std::to_string(++n);
      } else {
        out += ch;
      }
    }
    return out;
  }
};

}  // namespace

void add_fashion_repos(PgEngine& engine) {
  engine.add_repo<FashionItemRepo, fashion_sql::ItemRepo<Dialect>>();
  engine.add_repo<FashionClientRepo, fashion_sql::ClientRepo<Dialect>>();
  engine.add_repo<MeasurementRepo, fashion_sql::MeasurementRepoT<Dialect>>();
  engine.add_repo<TailoringOrderRepo, fashion_sql::OrderRepo<Dialect>>();
}

}  // namespace mv::storage::postgres
