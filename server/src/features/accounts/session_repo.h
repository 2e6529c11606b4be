// Sign-ins (token families, refresh and access tokens) and password reset
// codes, and their repositories. Tokens and codes are stored as hashes only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace mv::storage {

// One refresh token of a sign-in. Every rotation adds a row to the same family;
// the old row keeps `rotated_at` so that a replay of it can be recognised.
struct RefreshTokenRow {
  std::string id;
  std::string family_id;
  std::string user_id;
  std::string business_id;
  std::string token_hash;
  int64_t expires_at = 0;
  std::optional<int64_t> rotated_at;
  bool family_revoked = false;  // filled on reads from the family table
};

struct AccessTokenRow {
  std::string token_hash;
  std::string family_id;
  std::string user_id;
  std::string business_id;
  int64_t expires_at = 0;
};

struct PasswordResetRow {
  std::string id;
  std::string user_id;
  std::string code_hash;
  int64_t expires_at = 0;
  int attempts = 0;
  bool used = false;
};

class SessionRepo {
 public:
  virtual ~SessionRepo() = default;
  virtual void open_family(const std::string& family_id, const std::string& user_id,
                           int64_t now) = 0;
  virtual void insert_refresh(const RefreshTokenRow& row) = 0;
  virtual std::optional<RefreshTokenRow> find_refresh(const std::string& token_hash) = 0;
  virtual void mark_rotated(const std::string& refresh_id, int64_t now) = 0;
  virtual void insert_access(const AccessTokenRow& row) = 0;
  // Only tokens of families that were not revoked.
  virtual std::optional<AccessTokenRow> find_access(const std::string& token_hash) = 0;
  virtual void revoke_family(const std::string& family_id) = 0;
  // Every sign-in of the user except `keep_family` (empty: none kept).
  virtual void revoke_user(const std::string& user_id, const std::string& keep_family) = 0;
  virtual void purge_expired(int64_t now) = 0;
};

class PasswordResetRepo {
 public:
  virtual ~PasswordResetRepo() = default;
  // Replaces any earlier code of the same user.
  virtual void replace(const PasswordResetRow& row) = 0;
  virtual std::optional<PasswordResetRow> find_open(const std::string& user_id) = 0;
  virtual void set_attempts(const std::string& id, int attempts) = 0;
  virtual void mark_used(const std::string& id) = 0;
};

}  // namespace mv::storage
