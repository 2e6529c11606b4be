#include "features/uploads/uploads_family.h"

namespace mv::features {

namespace {
// The family keeps no tables.
void add_no_sqlite_repos(storage::sqlite::SqliteEngine& /*engine*/) {}
void add_no_pg_repos(storage::postgres::PgEngine& /*engine*/) {}
}  // namespace

Family uploads_family() {
  return {"uploads", http::add_upload_routes, add_no_sqlite_repos,
          nullptr,   add_no_pg_repos,         nullptr};
}

}  // namespace mv::features
