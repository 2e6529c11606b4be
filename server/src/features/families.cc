#include "features/family.h"
#include "http/router.h"

// The one list of families. Adding a family is one line here; everything else
// of it lives in its folder, which defines `Family <name>_family()`. The order
// is the order their migrations run in on a new database.
#define MV_FAMILIES(X) \
  X(accounts)          \
  X(business)          \
  X(staff)             \
  X(branches)          \
  X(categories)        \
  X(inventory)         \
  X(sales)             \
  X(documents)         \
  X(expenses)          \
  X(suppliers)         \
  X(fashion)           \
  X(catalog)           \
  X(analytics)         \
  X(alerts)            \
  X(payment_methods)   \
  X(wallet)            \
  X(uploads)           \
  X(audit)             \
  X(health)

namespace mv::features {

#define MV_DECLARE_FAMILY(name) Family name##_family();
MV_FAMILIES(MV_DECLARE_FAMILY)
#undef MV_DECLARE_FAMILY

const std::vector<Family>& families() {
#define MV_LIST_FAMILY(name) name##_family(),
  static const std::vector<Family> all = {MV_FAMILIES(MV_LIST_FAMILY)};
#undef MV_LIST_FAMILY
  return all;
}

void add_routes(http::Router& router) {
  for (const Family& family : families()) family.add_routes(router);
}

storage::sqlite::SqliteEngine sqlite_engine() {
  storage::sqlite::SqliteEngine engine;
  for (const Family& family : families()) {
    family.add_sqlite_repos(engine);
    if (family.sqlite_migrations) engine.add_migrations(family.name, family.sqlite_migrations());
  }
  return engine;
}

storage::postgres::PgEngine pg_engine() {
  storage::postgres::PgEngine engine;
  for (const Family& family : families()) {
    if (family.add_pg_repos) family.add_pg_repos(engine);
    if (family.pg_migrations) engine.add_migrations(family.name, family.pg_migrations());
  }
  return engine;
}

}  // namespace mv::features
