#include <string>
#include <vector>

#include "features/branches/branch_family.h"
#include "features/branches/branch_repo.h"
#include "storage/postgres/pg_db.h"
#include "storage/postgres/pg_engine.h"

namespace mv::storage::postgres {
namespace {

// Column lists as macros so that each query stays one string literal.
#define MV_BRANCH_COLUMNS \
  "id, business_id, branch_name, location, address, email, phone, status, created_at, updated_at"

BranchRow read_branch(const Query& q) {
  BranchRow r;
  r.id = q.text(0);
  r.business_id = q.text(1);
  r.branch_name = q.text(2);
  r.location = q.text(3);
  r.address = q.text(4);
  r.email = q.text(5);
  r.phone = q.text(6);
  r.status = q.text(7);
  r.created_at = q.int64(8);
  r.updated_at = q.int64(9);
  return r;
}

class PgBranchRepo : public BranchRepo {
 public:
  explicit PgBranchRepo(Db& db) : db_(db) {}

  void insert(const BranchRow& r) override {
    Query(db_,
          "INSERT INTO branches(id, business_id, branch_name, location, address, email, phone, "
          "status, created_at, updated_at) VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10)")
        .bind(r.id)
        .bind(r.business_id)
        .bind(r.branch_name)
        .bind(r.location)
        .bind(r.address)
        .bind(r.email)
        .bind(r.phone)
        .bind(r.status)
        .bind(r.created_at)
        .bind(r.updated_at)
        .run();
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
    Query(db_,
          "UPDATE branches SET branch_name = $1, location = $2, address = $3, email = $4, "
          "phone = $5, status = $6, updated_at = $7 "
          "WHERE business_id = $8 AND id = $9 AND deleted_at IS NULL")
        .bind(r.branch_name)
        .bind(r.location)
        .bind(r.address)
        .bind(r.email)
        .bind(r.phone)
        .bind(r.status)
        .bind(r.updated_at)
        .bind(r.business_id)
        .bind(r.id)
        .run();
  }

  void remove(const std::string& business_id, const std::string& id, int64_t now) override {
    Query(db_, "UPDATE branches SET deleted_at = $1 WHERE business_id = $2 AND id = $3")
        .bind(now)
        .bind(business_id)
        .bind(id)
        .run();
  }

 private:
  Db& db_;
};

}  // namespace

void add_branch_repos(PgEngine& engine) { engine.add_repo<BranchRepo, PgBranchRepo>(); }

}  // namespace mv::storage::postgres
