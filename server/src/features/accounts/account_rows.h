// How both storage engines read and write the rows of sign-ins and password
// resets. Only the SQL around these differs between engines (placeholders,
// dialect); the column lists, the order values are bound in and the way a row
// is read back exist once, here. `Query` is either engine's.
#pragma once

#include "features/accounts/session_repo.h"

// Column lists as macros so that each engine's query stays one string literal.
// A refresh token with its family's revoked flag; the query goes on after the
// join (WHERE ...).
#define MV_REFRESH_TOKEN_SELECT                                                      \
  "SELECT t.id, t.family_id, t.user_id, t.business_id, t.token_hash, t.expires_at, " \
  "t.rotated_at, f.revoked FROM refresh_tokens t JOIN session_families f ON f.id = " \
  "t.family_id"
#define MV_REFRESH_TOKEN_COLUMNS "id, family_id, user_id, business_id, token_hash, expires_at"

#define MV_ACCESS_TOKEN_SELECT                                                     \
  "SELECT a.token_hash, a.family_id, a.user_id, a.business_id, a.expires_at FROM " \
  "access_tokens a JOIN session_families f ON f.id = a.family_id"
#define MV_ACCESS_TOKEN_COLUMNS "token_hash, family_id, user_id, business_id, expires_at"

#define MV_PASSWORD_RESET_COLUMNS "id, user_id, code_hash, expires_at, attempts, used"

namespace mv::storage {

// Binds a new refresh token's values in the order of MV_REFRESH_TOKEN_COLUMNS.
template <class Query>
Query& bind_refresh_token(Query& q, const RefreshTokenRow& r) {
  return q.bind(r.id)
      .bind(r.family_id)
      .bind(r.user_id)
      .bind(r.business_id)
      .bind(r.token_hash)
      .bind(r.expires_at);
}

// Reads a row selected by MV_REFRESH_TOKEN_SELECT.
template <class Query>
RefreshTokenRow read_refresh_token(const Query& q) {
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

// Binds a new access token's values in the order of MV_ACCESS_TOKEN_COLUMNS.
template <class Query>
Query& bind_access_token(Query& q, const AccessTokenRow& r) {
  return q.bind(r.token_hash)
      .bind(r.family_id)
      .bind(r.user_id)
      .bind(r.business_id)
      .bind(r.expires_at);
}

// Reads a row selected by MV_ACCESS_TOKEN_SELECT.
template <class Query>
AccessTokenRow read_access_token(const Query& q) {
  AccessTokenRow r;
  r.token_hash = q.text(0);
  r.family_id = q.text(1);
  r.user_id = q.text(2);
  r.business_id = q.text(3);
  r.expires_at = q.int64(4);
  return r;
}

// Binds a reset code's values in the order of MV_PASSWORD_RESET_COLUMNS.
template <class Query>
Query& bind_password_reset(Query& q, const PasswordResetRow& r) {
  return q.bind(r.id)
      .bind(r.user_id)
      .bind(r.code_hash)
      .bind(r.expires_at)
      .bind(r.attempts)
      .bind(r.used);
}

// Reads a row selected as MV_PASSWORD_RESET_COLUMNS.
template <class Query>
PasswordResetRow read_password_reset(const Query& q) {
  PasswordResetRow r;
  r.id = q.text(0);
  r.user_id = q.text(1);
  r.code_hash = q.text(2);
  r.expires_at = q.int64(3);
  r.attempts = static_cast<int>(q.int64(4));
  r.used = q.int64(5) != 0;
  return r;
}

}  // namespace mv::storage
