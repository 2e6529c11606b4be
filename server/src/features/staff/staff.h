// Staff accounts of a business (the /users routes). Owner accounts are listed
// but never changed through these operations.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "domain/deps.h"
#include "domain/rights.h"
#include "features/staff/user_repo.h"
#include "storage/store.h"

namespace mv::domain {

struct NewStaff {
  std::string name;
  std::string email;
  std::string phone;
  std::string password;  // empty: the service chooses one and mails it
  std::string role;
  std::optional<std::string> branch_id;  // none: every branch
};

// A password chosen (or generated) and hashed before the write transaction,
// since hashing is slow on purpose.
struct PreparedPassword {
  std::string hash;
  std::optional<std::string> generated;  // set when the service chose it
};
PreparedPassword prepare_staff_password(const std::string& chosen);

struct StaffChanges {
  std::optional<std::string> name;
  std::optional<std::string> email;  // accepted only when unchanged
  std::optional<std::string> phone;
  std::optional<std::string> role;
  std::optional<std::optional<std::string>> branch_id;  // set to none: every branch
};

std::vector<storage::UserRow> list_staff(storage::Tx& tx, const Actor& actor,
                                         const std::optional<std::string>& branch_id);
storage::UserRow create_staff(storage::Tx& tx, Deps& deps, const Actor& actor, const NewStaff& in,
                              const PreparedPassword& password);
storage::UserRow update_staff(storage::Tx& tx, Deps& deps, const Actor& actor,
                              const std::string& id, const StaffChanges& changes);
void remove_staff(storage::Tx& tx, Deps& deps, const Actor& actor, const std::string& id);
storage::UserRow set_staff_access(storage::Tx& tx, Deps& deps, const Actor& actor,
                                  const std::string& id, bool enabled);
void reset_staff_password(storage::Tx& tx, Deps& deps, const Actor& actor, const std::string& id,
                          const PreparedPassword& password);
std::map<std::string, bool> staff_permissions(storage::Tx& tx, const Actor& actor,
                                              const std::string& id);
// Replaces the member's whole grant map.
storage::UserRow set_staff_permissions(storage::Tx& tx, Deps& deps, const Actor& actor,
                                       const std::string& id,
                                       const std::map<std::string, bool>& grants);

}  // namespace mv::domain
