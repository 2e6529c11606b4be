// Accounts of a business (the owner and the staff) and their repository.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mv::storage {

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

class UserRepo {
 public:
  virtual ~UserRepo() = default;
  virtual void insert(const UserRow& row) = 0;
  virtual std::optional<UserRow> find(const std::string& business_id, const std::string& id) = 0;
  // Sign-in identifies an account by e-mail alone, across businesses.
  virtual std::optional<UserRow> find_by_email(const std::string& email_lower) = 0;
  // For a token that was issued to this user id (the token names the business).
  virtual std::optional<UserRow> find_by_id(const std::string& id) = 0;
  // `branch_id`: only users of that branch and users of every branch.
  virtual std::vector<UserRow> list(const std::string& business_id,
                                    const std::optional<std::string>& branch_id) = 0;
  virtual int64_t count_in_branch(const std::string& business_id, const std::string& branch_id) = 0;
  // Writes every column of the row, the permission map included.
  virtual void update(const UserRow& row) = 0;
  virtual void remove(const std::string& business_id, const std::string& id, int64_t now) = 0;
  virtual bool referral_code_taken(const std::string& code) = 0;
};

}  // namespace mv::storage
