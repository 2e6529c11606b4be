// The storage boundary. Everything above this header sees only these
// interfaces; all SQL lives behind them (storage/sqlite/ today; a PostgreSQL
// engine would be a second implementation of the same classes).
//
// Tenancy is part of every signature: a business-owned record is only ever
// looked up, listed, changed or removed together with its business id, so a
// caller cannot reach another business's row by id alone.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "storage/document_records.h"
#include "storage/inventory_records.h"
#include "storage/records.h"
#include "storage/sale_records.h"

namespace mv::storage {

// A failure of the engine itself (disk full, corrupt file). Answered as 500.
class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A uniqueness rule of the schema was broken by a concurrent writer.
class ConstraintError : public StorageError {
 public:
  using StorageError::StorageError;
};

class BusinessRepo {
 public:
  virtual ~BusinessRepo() = default;
  virtual void insert(const BusinessRow& row) = 0;
  virtual std::optional<BusinessRow> find(const std::string& business_id) = 0;
};

class BranchRepo {
 public:
  virtual ~BranchRepo() = default;
  virtual void insert(const BranchRow& row) = 0;
  virtual std::optional<BranchRow> find(const std::string& business_id, const std::string& id) = 0;
  virtual std::vector<BranchRow> list(const std::string& business_id) = 0;
  virtual void update(const BranchRow& row) = 0;
  // Removed branches disappear from every read but stay for old records.
  virtual void remove(const std::string& business_id, const std::string& id, int64_t now) = 0;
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

class CategoryRepo {
 public:
  virtual ~CategoryRepo() = default;
  virtual void insert(const CategoryRow& row) = 0;
  virtual std::optional<CategoryRow> find(const std::string& business_id,
                                          const std::string& id) = 0;
  // Ordered by name; `limit` < 0 means all.
  virtual std::vector<CategoryRow> list(const std::string& business_id, int64_t offset,
                                        int64_t limit) = 0;
  virtual int64_t count(const std::string& business_id) = 0;
  virtual bool name_taken(const std::string& business_id, const std::string& name,
                          const std::string& except_id) = 0;
  virtual void update(const CategoryRow& row) = 0;
  virtual void remove(const std::string& business_id, const std::string& id) = 0;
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

class IdempotencyRepo {
 public:
  virtual ~IdempotencyRepo() = default;
  virtual std::optional<StoredAnswerRow> find(const std::string& business_id,
                                              const std::string& key) = 0;
  virtual void insert(const std::string& business_id, const std::string& key,
                      const StoredAnswerRow& answer, int64_t now) = 0;
};

// One transaction. Repositories reached through it read and write inside it.
class Tx {
 public:
  virtual ~Tx() = default;
  virtual BusinessRepo& businesses() = 0;
  virtual BranchRepo& branches() = 0;
  virtual UserRepo& users() = 0;
  virtual CategoryRepo& categories() = 0;
  virtual SessionRepo& sessions() = 0;
  virtual PasswordResetRepo& password_resets() = 0;
  virtual IdempotencyRepo& idempotency() = 0;
  virtual InventoryRepo& inventory() = 0;
  virtual SaleRepo& sales() = 0;
  virtual CustomerRepo& customers() = 0;
  virtual DebtRepo& debts() = 0;
  virtual DocumentRepo& documents() = 0;
  virtual ExpenseRepo& expenses() = 0;
  virtual AlertDismissalRepo& alert_dismissals() = 0;
};

class Store {
 public:
  virtual ~Store() = default;
  // Runs `work` in a consistent snapshot.
  virtual void read(const std::function<void(Tx&)>& work) = 0;
  // Runs `work` in one durable write transaction: committed (and on disk) when
  // `work` returns, rolled back when it throws. Writers run one at a time.
  virtual void write(const std::function<void(Tx&)>& work) = 0;
};

}  // namespace mv::storage
