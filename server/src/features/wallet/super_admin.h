// Super admins run the platform: they record and confirm businesses' payments
// to it, set the commission plans and settle withdrawals. No route creates
// one; only the service's --create-super-admin command does.
#pragma once

#include <string>

#include "domain/deps.h"
#include "storage/store.h"

namespace mv::domain {

// The platform's own business record, which super admins belong to. Made on
// the first super admin; never a referral, payment or registration of its own.
inline constexpr const char* kPlatformBusinessId = "000000000000000000000001";

// Creates a SUPER_ADMIN account for `email` with a temporary password mailed
// as an owner's is at registration. 409 when the e-mail has an account.
void create_super_admin(storage::Store& store, Deps& deps, const std::string& email,
                        const std::string& name);

}  // namespace mv::domain
