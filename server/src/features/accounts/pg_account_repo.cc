#include <string>

#include "features/accounts/account_family.h"
#include "features/accounts/session_repo.h"
#include "storage/postgres/pg_db.h"
#include "storage/postgres/pg_engine.h"

namespace mv::storage::postgres {
namespace {

class PgSessionRepo : public SessionRepo {
 public:
  explicit PgSessionRepo(Db& db) : db_(db) {}

  void open_family(const std::string& family_id, const std::string& user_id, int64_t now) override {
    Query(db_, "INSERT INTO session_families(id, user_id, created_at) VALUES ($1,$2,$3)")
        .bind(family_id)
        .bind(user_id)
        .bind(now)
        .run();
  }

  void insert_refresh(const RefreshTokenRow& r) override {
    Query(db_,
          "INSERT INTO refresh_tokens(id, family_id, user_id, business_id, token_hash, "
          "expires_at) VALUES ($1,$2,$3,$4,$5,$6)")
        .bind(r.id)
        .bind(r.family_id)
        .bind(r.user_id)
        .bind(r.business_id)
        .bind(r.token_hash)
        .bind(r.expires_at)
        .run();
  }

  std::optional<RefreshTokenRow> find_refresh(const std::string& token_hash) override {
    Query q(db_,
            "SELECT t.id, t.family_id, t.user_id, t.business_id, t.token_hash, t.expires_at, "
            "t.rotated_at, f.revoked FROM refresh_tokens t JOIN session_families f ON "
            "f.id = t.family_id WHERE t.token_hash = $1");
    q.bind(token_hash);
    if (!q.next()) return std::nullopt;
    RefreshTokenRow r;
    r.id = q.text(0);
    r.family_id = q.text(1);
    r.user_id = q.text(2);
    r.business_id = q.text(3);
    r.token_hash = q.text(4);
    r.expires_at = q.int64(5);
    r.rotated_at = q.opt_int64(6);
    r.family_revoked = q.int64(7) != 0;
    return r;
  }

  void mark_rotated(const std::string& refresh_id, int64_t now) override {
    Query(db_, "UPDATE refresh_tokens SET rotated_at = $1 WHERE id = $2 AND rotated_at IS NULL")
        .bind(now)
        .bind(refresh_id)
        .run();
  }

  void insert_access(const AccessTokenRow& r) override {
    Query(db_,
          "INSERT INTO access_tokens(token_hash, family_id, user_id, business_id, expires_at) "
          "VALUES ($1,$2,$3,$4,$5)")
        .bind(r.token_hash)
        .bind(r.family_id)
        .bind(r.user_id)
        .bind(r.business_id)
        .bind(r.expires_at)
        .run();
  }

  std::optional<AccessTokenRow> find_access(const std::string& token_hash) override {
    Query q(db_,
            "SELECT a.token_hash, a.family_id, a.user_id, a.business_id, a.expires_at FROM "
            "access_tokens a JOIN session_families f ON f.id = a.family_id "
            "WHERE a.token_hash = $1 AND f.revoked = 0");
    q.bind(token_hash);
    if (!q.next()) return std::nullopt;
    AccessTokenRow r;
    r.token_hash = q.text(0);
    r.family_id = q.text(1);
    r.user_id = q.text(2);
    r.business_id = q.text(3);
    r.expires_at = q.int64(4);
    return r;
  }

  void revoke_family(const std::string& family_id) override {
    Query(db_, "UPDATE session_families SET revoked = 1 WHERE id = $1").bind(family_id).run();
    Query(db_, "DELETE FROM access_tokens WHERE family_id = $1").bind(family_id).run();
  }

  void revoke_user(const std::string& user_id, const std::string& keep_family) override {
    Query(db_, "UPDATE session_families SET revoked = 1 WHERE user_id = $1 AND id <> $2")
        .bind(user_id)
        .bind(keep_family)
        .run();
    Query(db_, "DELETE FROM access_tokens WHERE user_id = $1 AND family_id <> $2")
        .bind(user_id)
        .bind(keep_family)
        .run();
  }

  void purge_expired(int64_t now) override {
    Query(db_, "DELETE FROM access_tokens WHERE expires_at < $1").bind(now).run();
  }

 private:
  Db& db_;
};

class PgPasswordResetRepo : public PasswordResetRepo {
 public:
  explicit PgPasswordResetRepo(Db& db) : db_(db) {}

  void replace(const PasswordResetRow& r) override {
    Query(db_, "DELETE FROM password_resets WHERE user_id = $1").bind(r.user_id).run();
    Query(db_,
          "INSERT INTO password_resets(id, user_id, code_hash, expires_at, attempts, used) "
          "VALUES ($1,$2,$3,$4,$5,$6)")
        .bind(r.id)
        .bind(r.user_id)
        .bind(r.code_hash)
        .bind(r.expires_at)
        .bind(r.attempts)
        .bind(r.used)
        .run();
  }

  std::optional<PasswordResetRow> find_open(const std::string& user_id) override {
    Query q(db_,
            "SELECT id, user_id, code_hash, expires_at, attempts, used FROM password_resets "
            "WHERE user_id = $1 AND used = 0");
    q.bind(user_id);
    if (!q.next()) return std::nullopt;
    PasswordResetRow r;
    r.id = q.text(0);
    r.user_id = q.text(1);
    r.code_hash = q.text(2);
    r.expires_at = q.int64(3);
    r.attempts = static_cast<int>(q.int64(4));
    r.used = q.int64(5) != 0;
    return r;
  }

  void set_attempts(const std::string& id, int attempts) override {
    Query(db_, "UPDATE password_resets SET attempts = $1 WHERE id = $2")
        .bind(attempts)
        .bind(id)
        .run();
  }

  void mark_used(const std::string& id) override {
    Query(db_, "UPDATE password_resets SET used = 1 WHERE id = $1").bind(id).run();
  }

 private:
  Db& db_;
};

}  // namespace

void add_account_repos(PgEngine& engine) {
  engine.add_repo<SessionRepo, PgSessionRepo>();
  engine.add_repo<PasswordResetRepo, PgPasswordResetRepo>();
}

}  // namespace mv::storage::postgres
