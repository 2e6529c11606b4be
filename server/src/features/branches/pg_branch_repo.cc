/*
 * Stores branches in PostgreSQL and answers the questions about stock and sales that are asked per
 * branch. Every statement is keyed by business id, so one business can't reach another's rows.
 * Deletion only stamps deleted_at, and reads and updates of branches then skip the row. Column
 * order comes from the shared row helpers; the SQL here supplies numbered placeholders that must
 * line up with it.
 */
#include <string>
#include <vector>

#include "features/branches/branch_family.h"
#include "features/branches/branch_repo.h"
#include "features/branches/branch_rows.h"
#include "storage/postgres/pg_db.h"
#include "storage/postgres/pg_engine.h"

namespace mv::storage::postgres {
namespace {

class PgBranchRepo : public BranchRepo {
 public:
  explicit PgBranchRepo(Db& db) : db_(db) {}

  void insert(const BranchRow& r) override {
    // The column macro has to be a string literal, since it is joined to its neighbours at compile
    // time; its ten columns match $1 to $10.
    Query q(db_,
            "INSERT INTO branches(" MV_BRANCH_COLUMNS ") VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10)");
    bind_branch(q, r).run();
  }

  std::optional<BranchRow> find(const std::string& business_id, const std::string& id) override {
    Query q(db_, "SELECT " MV_BRANCH_COLUMNS
                 " FROM branches WHERE business_id = $1 AND id = $2 AND "
                 "deleted_at IS NULL");
    q.bind(business_id).bind(id);
    if (!q.next()) return std::nullopt;
    return read_branch(q);
  }

  std::vector<BranchRow> list(const std::string& business_id) override {
    // Ids break ties byte-wise, as on SQLite, whatever the database's collation.
    Query q(db_, "SELECT " MV_BRANCH_COLUMNS
                 " FROM branches WHERE business_id = $1 AND deleted_at IS NULL "
                 "ORDER BY created_at, id COLLATE \"C\"");
    q.bind(business_id);
    std::vector<BranchRow> out;
    while (q.next()) out.push_back(read_branch(q));
    return out;
  }

  void update(const BranchRow& r) override {
    // The SET list must keep the order bind_branch_update binds in, with the two key values last
    // as $8 and $9.
    Query q(db_,
            "UPDATE branches SET branch_name = $1, location = $2, address = $3, email = $4, "
            "phone = $5, status = $6, updated_at = $7 "
            "WHERE business_id = $8 AND id = $9 AND deleted_at IS NULL");
    bind_branch_update(q, r).run();
  }

  void remove(const std::string& business_id, const std::string& id, int64_t now) override {
    Query(db_, "UPDATE branches SET deleted_at = $1 WHERE business_id = $2 AND id = $3")
        .bind(now)
        .bind(business_id)
        .bind(id)
        .run();
  }

  int64_t live_items_in(const std::string& business_id, const std::string& id) override {
    Query q(db_,
            "SELECT COUNT(*) FROM inventory_items WHERE business_id = $1 AND branch_id = $2 "
            "AND deleted_at IS NULL");
    q.bind(business_id).bind(id);
    // COUNT(*) without GROUP BY yields one row even when nothing matches, so an empty branch reads
    // as 0.
    q.next();
    return q.int64(0);
  }

  bool has_sales(const std::string& business_id, const std::string& id) override {
    // One matching sale settles the answer, so LIMIT 1 avoids counting them.
    Query q(db_, "SELECT 1 FROM sales WHERE business_id = $1 AND branch_id = $2 LIMIT 1");
    q.bind(business_id).bind(id);
    return q.next();
  }

 private:
  Db& db_;
};

}  // namespace

void add_branch_repos(PgEngine& engine) { engine.add_repo<BranchRepo, PgBranchRepo>(); }

}  // namespace mv::storage::postgres
