/*
 * Keeps users and their permission grants in two SQLite tables, users and user_permissions. Rows
 * read from users get their grants from a second query, and insert and update write both tables.
 * No transaction is begun here, so those writes land together only inside one the caller has open.
 * Removing a user stamps deleted_at, and the user lookups, the list, the count and update then
 * skip the row.
 */
#include <string>
#include <vector>

#include "features/staff/staff_family.h"
#include "features/staff/user_repo.h"
#include "features/staff/user_rows.h"
#include "storage/sqlite/sqlite_db.h"
#include "storage/sqlite/sqlite_engine.h"

namespace mv::storage::sqlite {
namespace {

class SqliteUserRepo : public UserRepo {
 public:
  explicit SqliteUserRepo(Db& db) : db_(db) {}

  void insert(const UserRow& r) override {
    // The column list, the thirteen placeholders and the order in bind_user must change together.
    Query q(db_, "INSERT INTO users(" MV_USER_COLUMNS ") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
    bind_user(q, r).run();
    write_permissions(r);
  }

  std::optional<UserRow> find(const std::string& business_id, const std::string& id) override {
    Query q(db_, "SELECT " MV_USER_COLUMNS
                 " FROM users WHERE business_id = ? AND id = ? AND "
                 "deleted_at IS NULL");
    q.bind(business_id).bind(id);
    return one(q);
  }

  // Searches across businesses and folds no case itself, so the caller passes the address in lower
  // case.
  std::optional<UserRow> find_by_email(const std::string& email_lower) override {
    Query q(db_, "SELECT " MV_USER_COLUMNS " FROM users WHERE email = ? AND deleted_at IS NULL");
    q.bind(email_lower);
    return one(q);
  }

  std::optional<UserRow> find_by_id(const std::string& id) override {
    Query q(db_, "SELECT " MV_USER_COLUMNS " FROM users WHERE id = ? AND deleted_at IS NULL");
    q.bind(id);
    return one(q);
  }

  std::vector<UserRow> list(const std::string& business_id,
                            const std::optional<std::string>& branch_id) override {
    std::vector<UserRow> out;
    // A member without a branch belongs to every branch: filtering by b1 returns rows with b1 or
    // NULL, not b2.
    if (branch_id) {
      Query q(db_, "SELECT " MV_USER_COLUMNS
                   " FROM users WHERE business_id = ? AND deleted_at IS NULL AND "
                   "(branch_id = ? OR branch_id IS NULL) ORDER BY created_at, id");
      q.bind(business_id).bind(*branch_id);
      while (q.next()) out.push_back(read_user(q));
    } else {
      Query q(db_, "SELECT " MV_USER_COLUMNS
                   " FROM users WHERE business_id = ? AND deleted_at IS NULL "
                   "ORDER BY created_at, id");
      q.bind(business_id);
      while (q.next()) out.push_back(read_user(q));
    }
    // One more query per user, so 50 users take 51 queries.
    for (auto& u : out) load_permissions(u);
    return out;
  }

  // Unlike list, this leaves out members whose branch_id is NULL.
  int64_t count_in_branch(const std::string& business_id, const std::string& branch_id) override {
    Query q(db_,
            "SELECT COUNT(*) FROM users WHERE business_id = ? AND branch_id = ? AND "
            "deleted_at IS NULL");
    q.bind(business_id).bind(branch_id);
    return q.next() ? q.int64(0) : 0;
  }

  // Old grants are deleted and the row's map inserted afresh, so r must carry the full map; an
  // empty one clears the grants. Changes to referral_code or created_at are not stored.
  void update(const UserRow& r) override {
    Query q(db_,
            "UPDATE users SET name = ?, email = ?, phone = ?, role = ?, branch_id = ?, status = ?, "
            "password_hash = ?, require_password_change = ?, updated_at = ? "
            "WHERE business_id = ? AND id = ? AND deleted_at IS NULL");
    bind_user_update(q, r).run();
    Query(db_, "DELETE FROM user_permissions WHERE user_id = ?").bind(r.id).run();
    write_permissions(r);
  }

  void remove(const std::string& business_id, const std::string& id, int64_t now) override {
    Query(db_, "UPDATE users SET deleted_at = ? WHERE business_id = ? AND id = ?")
        .bind(now)
        .bind(business_id)
        .bind(id)
        .run();
  }

  // Removed users are searched too, so their codes stay taken.
  bool referral_code_taken(const std::string& code) override {
    Query q(db_, "SELECT 1 FROM users WHERE referral_code = ?");
    q.bind(code);
    return q.next();
  }

 private:
  std::optional<UserRow> one(Query& q) {
    if (!q.next()) return std::nullopt;
    UserRow r = read_user(q);
    load_permissions(r);
    return r;
  }

  // A permission with no row stays absent from the map, which differs from a stored false.
  void load_permissions(UserRow& r) {
    Query q(db_, "SELECT permission, granted FROM user_permissions WHERE user_id = ?");
    q.bind(r.id);
    while (q.next()) r.custom_permissions[q.text(0)] = q.int64(1) != 0;
  }

  void write_permissions(const UserRow& r) {
    for (const auto& [key, granted] : r.custom_permissions) {
      Query(db_, "INSERT INTO user_permissions(user_id, permission, granted) VALUES (?,?,?)")
          .bind(r.id)
          .bind(key)
          .bind(granted)
          .run();
    }
  }

  // Not owned; it must outlive the repo.
  Db& db_;
};

}  // namespace

void add_staff_repos(SqliteEngine& engine) { engine.add_repo<UserRepo, SqliteUserRepo>(); }

}  // namespace mv::storage::sqlite
