/*
 * Creates a super admin's account and mails its temporary password. The password is made and
 * hashed first; one write transaction then checks the address, makes sure the platform's business
 * record exists, inserts the user and sends the mail.
 */
#include "features/wallet/super_admin.h"

#include <algorithm>
#include <cctype>

#include "domain/crypto.h"
#include "domain/errors.h"
#include "domain/rights.h"
#include "features/accounts/accounts.h"
#include "features/business/business_repo.h"
#include "features/staff/user_repo.h"

namespace mv::domain {

void create_super_admin(storage::Store& store, Deps& deps, const std::string& email_in,
                        const std::string& name) {
  std::string email = email_in;
  std::transform(email.begin(), email.end(), email.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Made outside the transaction, so the hashing does not hold it open.
  std::string password = new_temporary_password();
  std::string password_hash = hash_password(password);
  store.write([&](storage::Tx& tx) {
    if (tx.get<storage::UserRepo>().find_by_email(email)) {
      fail(ErrorKind::kConflict, "An account with this email already exists.");
    }
    const int64_t now = deps.clock.now_ms();
    auto& businesses = tx.get<storage::BusinessRepo>();
    auto platform = businesses.find(kPlatformBusinessId);
    if (!platform) {
      storage::BusinessRow b;
      b.id = kPlatformBusinessId;
      b.name = "Mercavolt";
      b.email = email;
      b.phone = "";
      b.business_type = "CORPORATE";
      b.created_at = now;
      businesses.insert(b);
      // The mail below names the business, whether it was found or has just been made.
      platform = b;
    }
    storage::UserRow u;
    u.id = new_id();
    u.business_id = kPlatformBusinessId;
    u.name = name;
    u.email = email;
    u.role = std::string(kSuperAdmin);
    u.password_hash = password_hash;
    u.require_password_change = true;
    u.referral_code = unique_referral_code(tx);
    u.created_at = u.updated_at = now;
    tx.get<storage::UserRepo>().insert(u);
    // Last, so that a failed delivery leaves no account behind.
    send_temporary_password(deps, u.email, u.name, platform->name, password);
  });
}

}  // namespace mv::domain
