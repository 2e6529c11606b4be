// Businesses, sign-in, sessions and passwords: everything a person does before
// and around being signed in.
//
// A sign-in opens a session family. Each refresh rotates the refresh token
// within the family; presenting a rotated token again (after a short grace, see
// Lifetimes) revokes the whole family, since only a copy of the token can do
// that. Access tokens are looked up on every request, so disabling an account,
// resetting its password or revoking a family takes effect at once.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/deps.h"
#include "domain/rights.h"
#include "features/branches/branch_repo.h"
#include "features/business/business_repo.h"
#include "features/staff/user_repo.h"
#include "storage/store.h"

namespace mv::domain {

inline constexpr const char* kBusinessTypes[] = {"POS", "CORPORATE", "FASHION"};

struct RegisterInput {
  std::string business_name;
  std::string business_email;
  std::string business_phone;
  std::string business_address;  // may be empty
  std::string business_type;
  std::string owner_name;
  std::string owner_email;
  // A referral code, or an invitation link holding one; empty for none.
  std::string referral_code;
};

struct Registered {
  storage::BusinessRow business;
  storage::BranchRow branch;
  storage::UserRow owner;
  // Only for the demo set-up, which prints it; the routes never answer it.
  std::string temporary_password;
};

// Counts a registration from `address`; 429 (with the wait) beyond the limit.
// Before anything is hashed, so that refused requests cost next to nothing.
void admit_registration(Deps& deps, const std::string& address);

// Creates the business, its first branch and the owner with a temporary
// password that is e-mailed to the owner. 409 when the e-mail has an account.
// Ends the actor's sign-in (its token family).
void sign_out(storage::Tx& tx, const Actor& actor);
// `address`: where the request came from, for the audit entry.
Registered register_business(storage::Store& store, Deps& deps, const RegisterInput& in,
                             const std::string& address = "");

// What a sign-in or a refresh hands out.
struct SessionGrant {
  std::string access_token;
  std::string refresh_token;
  storage::UserRow user;
  storage::BusinessRow business;
  std::vector<storage::BranchRow> branches;
};

// `address`: the caller's network address, for the per-address limit. Slowed
// by deps.sign_in: 429 with the wait when a try comes too soon.
SessionGrant sign_in(storage::Store& store, Deps& deps, const std::string& email,
                     const std::string& password, const std::string& address);
SessionGrant refresh_session(storage::Store& store, Deps& deps, const std::string& user_id,
                             const std::string& refresh_token);
// The signed-in person behind a bearer token, or none when the token is
// unknown, expired, revoked, or its account is disabled or removed.
std::optional<Actor> authenticate(storage::Store& store, const Clock& clock,
                                  const std::string& access_token);

// Always answers the same whether or not the e-mail has an account.
void request_password_reset(storage::Store& store, Deps& deps, const std::string& email,
                            const std::string& address);
void verify_reset_code(storage::Store& store, Deps& deps, const std::string& email,
                       const std::string& code);
// `address`: where the request came from, for the audit entry.
void reset_password(storage::Store& store, Deps& deps, const std::string& email,
                    const std::string& code, const std::string& new_password,
                    const std::string& address);

// The signed-in user's own password, in two steps so that the slow hashing
// happens outside the write: `hash_own_password` checks the new password (and
// the current one when given) and hashes it; `store_own_password` stores the
// hash in the caller's write, clears the forced change and ends the account's
// other sign-ins (the current one goes on).
std::string hash_own_password(storage::Store& store, const Actor& actor,
                              const std::string& new_password,
                              const std::optional<std::string>& current_password);
void store_own_password(storage::Tx& tx, Deps& deps, const Actor& actor,
                        const std::string& password_hash);

// Shared with staff and demo set-up.
std::string unique_referral_code(storage::Tx& tx);
void send_temporary_password(Deps& deps, const std::string& to, const std::string& name,
                             const std::string& business_name, const std::string& password);

}  // namespace mv::domain
