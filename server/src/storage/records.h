// Plain rows as the repositories hand them over. No behaviour lives here; the
// domain decides what the fields mean. Times are milliseconds since the epoch.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mv::storage {

struct BusinessRow {
  std::string id;
  std::string name;
  std::string email;
  std::string phone;
  std::string address;
  std::string business_type;
  std::string website;
  std::string contact_email;
  std::string contact_phone;
  std::string logo;
  std::string owner_signature;
  std::vector<std::string> brand_colors;
  int64_t created_at = 0;
};

struct BranchRow {
  std::string id;
  std::string business_id;
  std::string branch_name;
  std::string location;
  std::string address;
  std::string email;
  std::string phone;
  std::string status = "active";
  int64_t created_at = 0;
  int64_t updated_at = 0;
};

struct UserRow {
  std::string id;
  std::string business_id;
  std::string name;
  std::string email;  // stored lower-case; sign-in compares lower-case
  std::string phone;
  std::string role;
  std::optional<std::string> branch_id;  // none: works in every branch
  std::string status = "active";
  std::string password_hash;
  bool require_password_change = false;
  std::map<std::string, bool> custom_permissions;
  std::string referral_code;
  int64_t created_at = 0;
  int64_t updated_at = 0;
};

struct CategoryRow {
  std::string id;
  std::string business_id;
  std::string name;
  std::string description;
  bool is_active = true;
  int64_t created_at = 0;
  int64_t updated_at = 0;
};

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

struct StoredAnswerRow {
  std::string fingerprint;  // what the key was first used for ("POST /api/v1/...")
  int status = 0;
  std::string body;
};

}  // namespace mv::storage
