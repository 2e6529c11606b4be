// The record of who changed what, and its repository. Entries are only ever
// added: no route changes or removes one. Each business's entries form a hash
// chain (see audit.h), so an entry edited or removed behind the service's back
// shows up when the chain is checked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mv::storage {

struct AuditEntryRow {
  std::string id;
  std::string business_id;
  int64_t seq = 0;         // 1, 2, 3… within the business
  std::string user_id;     // empty: the system acted
  std::string action;      // e.g. "CREATE_SALE", "LOGIN"
  std::string module;      // e.g. "sales", "auth"
  std::string branch_id;   // empty: none
  std::string ip_address;  // empty: not known
  std::string record_id;   // the record the action concerned; empty: none
  int64_t created_at = 0;  // ms since the epoch
  std::string prev_hash;   // the hash of the entry before (empty for the first)
  std::string hash;        // of this entry's content and prev_hash
};

// An entry with the names it is shown with, as they are now.
struct AuditListRow {
  AuditEntryRow entry;
  std::optional<std::string> user_name;
  std::optional<std::string> user_email;
  std::optional<std::string> branch_name;
};

struct AuditChainHead {
  int64_t seq = 0;
  std::string hash;
};

class AuditRepo {
 public:
  virtual ~AuditRepo() = default;
  // The business's last entry; none before its first.
  virtual std::optional<AuditChainHead> head(const std::string& business_id) = 0;
  virtual void insert(const AuditEntryRow& row) = 0;
  // Entries whose action contains `action` (any case; empty: all), newest first.
  virtual int64_t count(const std::string& business_id, const std::string& action) = 0;
  virtual std::vector<AuditListRow> page(const std::string& business_id, const std::string& action,
                                         int64_t offset, int64_t limit) = 0;
  // Every business that has entries, and one business's chain, oldest first.
  virtual std::vector<std::string> businesses() = 0;
  virtual std::vector<AuditEntryRow> chain(const std::string& business_id) = 0;
  // The branch a member works in; none when they work in every branch.
  virtual std::optional<std::string> branch_of_user(const std::string& business_id,
                                                    const std::string& user_id) = 0;
  // The branch an inventory item is kept in; none for an unknown item.
  virtual std::optional<std::string> branch_of_item(const std::string& business_id,
                                                    const std::string& item_id) = 0;
};

}  // namespace mv::storage
