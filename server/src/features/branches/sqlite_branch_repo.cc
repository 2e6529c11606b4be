/*
 * Keeps branches in SQLite behind the same repository interface as the PostgreSQL version, with
 * matching filters and ordering. Callers get plain row values back, while each method builds its
 * own query on the shared Db reference. A removed branch remains in the table with deleted_at set,
 * which hides it from lookups, lists and updates. Placeholders here are bare question marks, so
 * only the order of binding ties a value to its column.
 */
#include <string>
#include <vector>

#include "features/branches/branch_family.h"
#include "features/branches/branch_repo.h"
#include "features/branches/branch_rows.h"
#include "storage/sqlite/sqlite_db.h"
#include "storage/sqlite/sqlite_engine.h"

namespace mv::storage::sqlite {
namespace {

class SqliteBranchRepo : public BranchRepo {
 public:
  explicit SqliteBranchRepo(Db& db) : db_(db) {}

  void insert(const BranchRow& r) override {
    Query q(db_, "INSERT INTO branches(" MV_BRANCH_COLUMNS ") VALUES (?,?,?,?,?,?,?,?,?,?)");
    bind_branch(q, r).run();
  }

  std::optional<BranchRow> find(const std::string& business_id, const std::string& id) override {
    // A branch of another business and a removed one both come back as nullopt, just like an
    // unknown id.
    Query q(db_, "SELECT " MV_BRANCH_COLUMNS
                 " FROM branches WHERE business_id = ? AND id = ? AND "
                 "deleted_at IS NULL");
    q.bind(business_id).bind(id);
    if (!q.next()) return std::nullopt;
    return read_branch(q);
  }

  std::vector<BranchRow> list(const std::string& business_id) override {
    // The id settles the order of rows with equal created_at, so the list doesn't shuffle between
    // calls.
    Query q(db_, "SELECT " MV_BRANCH_COLUMNS
                 " FROM branches WHERE business_id = ? AND deleted_at IS NULL "
                 "ORDER BY created_at, id");
    q.bind(business_id);
    std::vector<BranchRow> out;
    while (q.next()) out.push_back(read_branch(q));
    return out;
  }

  void update(const BranchRow& r) override {
    Query q(db_,
            "UPDATE branches SET branch_name = ?, location = ?, address = ?, email = ?, phone = ?, "
            "status = ?, updated_at = ? WHERE business_id = ? AND id = ? AND deleted_at IS NULL");
    bind_branch_update(q, r).run();
  }

  void remove(const std::string& business_id, const std::string& id, int64_t now) override {
    // The temporary Query lives until the end of the full statement, so the whole bind and run
    // chain must stay one expression.
    Query(db_, "UPDATE branches SET deleted_at = ? WHERE business_id = ? AND id = ?")
        .bind(now)
        .bind(business_id)
        .bind(id)
        .run();
  }

  int64_t live_items_in(const std::string& business_id, const std::string& id) override {
    // Only items not marked deleted count, so a branch whose items are all deleted gives 0.
    Query q(db_,
            "SELECT COUNT(*) FROM inventory_items WHERE business_id = ? AND branch_id = ? "
            "AND deleted_at IS NULL");
    q.bind(business_id).bind(id);
    q.next();
    return q.int64(0);
  }

  bool has_sales(const std::string& business_id, const std::string& id) override {
    Query q(db_, "SELECT 1 FROM sales WHERE business_id = ? AND branch_id = ? LIMIT 1");
    q.bind(business_id).bind(id);
    return q.next();
  }

 private:
  Db& db_;
};

}  // namespace

void add_branch_repos(SqliteEngine& engine) { engine.add_repo<BranchRepo, SqliteBranchRepo>(); }

}  // namespace mv::storage::sqlite
