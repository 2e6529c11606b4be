/*
 * Stores sign-in families, their tokens and password reset codes in PostgreSQL. Each method runs
 * parameterised SQL on a shared database reference, and binds follow the order of the $n
 * placeholders. Revocation is kept as a flag on the family, so token lookups depend on the family
 * row as well as the token's own. The lookups don't compare expiry times, which leaves that check
 * to the caller.
 */
#include <string>

#include "features/accounts/account_family.h"
#include "features/accounts/account_rows.h"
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
    Query q(db_,
            "INSERT INTO refresh_tokens(" MV_REFRESH_TOKEN_COLUMNS ") VALUES ($1,$2,$3,$4,$5,$6)");
    bind_refresh_token(q, r).run();
  }

  // Finds rotated, expired and revoked tokens too, since the WHERE tests only the hash. The caller
  // must check those states, and can so recognise a replayed token.
  std::optional<RefreshTokenRow> find_refresh(const std::string& token_hash) override {
    Query q(db_, MV_REFRESH_TOKEN_SELECT " WHERE t.token_hash = $1");
    q.bind(token_hash);
    if (!q.next()) return std::nullopt;
    return read_refresh_token(q);
  }

  // The IS NULL guard keeps the first rotation time: a second call matches no row and changes
  // nothing.
  void mark_rotated(const std::string& refresh_id, int64_t now) override {
    Query(db_, "UPDATE refresh_tokens SET rotated_at = $1 WHERE id = $2 AND rotated_at IS NULL")
        .bind(now)
        .bind(refresh_id)
        .run();
  }

  void insert_access(const AccessTokenRow& r) override {
    Query q(db_, "INSERT INTO access_tokens(" MV_ACCESS_TOKEN_COLUMNS ") VALUES ($1,$2,$3,$4,$5)");
    bind_access_token(q, r).run();
  }

  std::optional<AccessTokenRow> find_access(const std::string& token_hash) override {
    Query q(db_, MV_ACCESS_TOKEN_SELECT " WHERE a.token_hash = $1 AND f.revoked = 0");
    q.bind(token_hash);
    if (!q.next()) return std::nullopt;
    return read_access_token(q);
  }

  // Access tokens are deleted, but refresh tokens stay and are refused through the family's flag.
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

  // The comparison is strict, so a token expiring exactly at `now` stays until a later purge.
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
    // user_id is UNIQUE in this table, so the insert would fail if the user's earlier row, used or
    // not, were still there.
    Query(db_, "DELETE FROM password_resets WHERE user_id = $1").bind(r.user_id).run();
    Query q(db_, "INSERT INTO password_resets(" MV_PASSWORD_RESET_COLUMNS
                 ") VALUES ($1,$2,$3,$4,$5,$6)");
    bind_password_reset(q, r).run();
  }

  // At most one row can match, as user_id is unique. Expiry and attempts are not tested here.
  std::optional<PasswordResetRow> find_open(const std::string& user_id) override {
    Query q(db_, "SELECT " MV_PASSWORD_RESET_COLUMNS
                 " FROM password_resets WHERE user_id = $1 AND used = 0");
    q.bind(user_id);
    if (!q.next()) return std::nullopt;
    return read_password_reset(q);
  }

  // Stores the count as given; it does not add to the stored one.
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
