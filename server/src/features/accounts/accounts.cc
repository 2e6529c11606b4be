/*
 * Carries out registration, sign-in, token renewal and checking, and password resets and changes.
 * A sign-in opens a token family and issues an access and a refresh token in it; refresh_session
 * issues further pairs in the same family, so revoking that family ends the whole sign-in. Tokens
 * and reset codes are stored as hashes, and their plain values leave only in the returned grant or
 * the mail. Password hashing is done outside the write transactions. An exception inside a
 * transaction undoes its writes, so refusals that must leave a trace go through write_then_refuse.
 */
#include "features/accounts/accounts.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <variant>

#include "domain/crypto.h"
#include "domain/errors.h"
#include "features/accounts/session_repo.h"
#include "features/audit/audit.h"
#include "features/branches/branch_repo.h"
#include "features/business/business_repo.h"
#include "features/staff/user_repo.h"
#include "features/wallet/referrals.h"
#include "storage/store.h"

namespace mv::domain {
namespace {

constexpr const char* kBadCredentials = "Invalid email or password.";
constexpr const char* kSessionOver = "Your session has ended. Please sign in again.";
constexpr const char* kBadCode = "Invalid or expired code.";
// Compared before the code is checked: the fifth wrong code stores 5, and a sixth try is refused
// even if the code is right.
constexpr int kMaxCodeAttempts = 5;

// Applied to e-mail addresses before they are stored or looked up, so both sides agree on case.
// The lambda takes unsigned char because std::tolower is undefined for negative char values.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Keyed: a copy of the database alone is not enough to try the million codes.
std::string code_hash(const Deps& deps, const std::string& user_id, const std::string& code) {
  // The user id is part of the hashed text, so the same six digits give different hashes for two
  // accounts.
  return keyed_hash(deps.secret_key, user_id + ":" + code);
}

// New access and refresh tokens in `family_id`; only their hashes are stored.
SessionGrant issue(storage::Tx& tx, const Deps& deps, const storage::UserRow& user,
                   const std::string& family_id) {
  // One clock reading serves both tokens, so their lifetimes start at the same moment.
  int64_t now = deps.clock.now_ms();
  SessionGrant g;
  g.access_token = new_token();
  g.refresh_token = new_token();
  tx.get<storage::SessionRepo>().insert_access({hash_secret(g.access_token), family_id, user.id,
                                                user.business_id,
                                                now + deps.lifetimes.access_token_ms});
  storage::RefreshTokenRow r;
  r.id = new_id();
  r.family_id = family_id;
  r.user_id = user.id;
  r.business_id = user.business_id;
  r.token_hash = hash_secret(g.refresh_token);
  r.expires_at = now + deps.lifetimes.refresh_token_ms;
  tx.get<storage::SessionRepo>().insert_refresh(r);
  g.user = user;
  auto business = tx.get<storage::BusinessRepo>().find(user.business_id);
  // If the business row is not found, the grant keeps a default BusinessRow and the tokens are
  // still issued.
  if (business) g.business = *business;
  g.branches = tx.get<storage::BranchRepo>().list(user.business_id);
  return g;
}

// Runs `work` in a write transaction that must commit even when the request is
// refused (a counted attempt, a revoked family), then raises the refusal.
// `lane`: the business whose records it writes, when it writes to one
// business's audit chain (see Store::write_in_lane).
void write_then_refuse(storage::Store& store,
                       const std::function<std::optional<DomainError>(storage::Tx&)>& work,
                       const std::string& lane = "") {
  // The refusal is carried out of the transaction as a value. Throwing it inside would roll back
  // the very write that has to stay. If the transaction runs again, the later result replaces the
  // earlier one.
  std::optional<DomainError> refusal;
  if (lane.empty()) {
    store.write([&](storage::Tx& tx) { refusal = work(tx); });
  } else {
    store.write_in_lane(lane, [&](storage::Tx& tx) { refusal = work(tx); });
  }
  if (refusal) throw *refusal;
}

// The account and its reset row as read by check_code, so that reset_password can go on in the
// same transaction without reading them again.
struct OpenCode {
  storage::UserRow user;
  storage::PasswordResetRow reset;
};

// Checks a reset code, counting a wrong one against the code's attempts.
std::variant<OpenCode, DomainError> check_code(storage::Tx& tx, const Deps& deps,
                                               const std::string& email, const std::string& code) {
  auto user = tx.get<storage::UserRepo>().find_by_email(lower(email));
  // An unknown address, an account with no open code and a wrong code all get the same text.
  if (!user) return DomainError(ErrorKind::kInvalid, kBadCode);
  auto reset = tx.get<storage::PasswordResetRepo>().find_open(user->id);
  if (!reset) return DomainError(ErrorKind::kInvalid, kBadCode);
  // Tested before the comparison, so that once the limit is reached even the right code no longer
  // works.
  if (reset->attempts >= kMaxCodeAttempts) {
    return DomainError(ErrorKind::kInvalid, "Too many wrong codes. Please request a new code.");
  }
  if (reset->expires_at <= deps.clock.now_ms()) {
    return DomainError(ErrorKind::kInvalid, "This code has expired. Please request a new code.");
  }
  if (!same_secret_hash(reset->code_hash, code_hash(deps, user->id, code))) {
    // Kept only if the surrounding transaction commits, so callers must return this error through
    // write_then_refuse and not throw it inside.
    tx.get<storage::PasswordResetRepo>().set_attempts(reset->id, reset->attempts + 1);
    return DomainError(ErrorKind::kInvalid, kBadCode);
  }
  return OpenCode{*user, *reset};
}

}  // namespace

std::string unique_referral_code(storage::Tx& tx) {
  // Draws again until a code is free. The check sees only the state of this transaction, so the
  // code should be stored in the same one, as register_business does.
  for (;;) {
    std::string code = new_referral_code();
    if (!tx.get<storage::UserRepo>().referral_code_taken(code)) return code;
  }
}

// Errors from the mailer are not caught here; they reach the caller, and in register_business they
// end the transaction.
void send_temporary_password(Deps& deps, const std::string& to, const std::string& name,
                             const std::string& business_name, const std::string& password) {
  MailMessage m;
  m.to = to;
  m.subject = "Your Mercavolt account";
  m.body = "Hello " + name + ",\n\n" + "An account for " + business_name +
           " has been created for you on Mercavolt.\n\n" + "Email: " + to + "\n" +
           "Temporary password: " + password + "\n\n" +
           "Sign in with this password; you will then be asked to choose your own.\n";
  deps.mailer.send(m);
}

Registered register_business(storage::Store& store, Deps& deps, const RegisterInput& in,
                             const std::string& address) {
  // Chosen and hashed before the transaction. If that runs again after a conflict, the same
  // password is mailed and stored, so a mail from an earlier run still matches.
  std::string password = new_temporary_password();
  std::string password_hash = hash_password(password);
  Registered out;
  store.write([&](storage::Tx& tx) {
    std::string email = lower(in.owner_email);
    // Looked up in the transaction that inserts the user, and with the lowercased address, so
    // "Ann@X" and "ann@x" count as one account.
    if (tx.get<storage::UserRepo>().find_by_email(email)) {
      fail(ErrorKind::kConflict, "An account with this email already exists.");
    }
    int64_t now = deps.clock.now_ms();
    // The rows are built in the order of their references: the branch needs the business id, and
    // the owner, referral and audit entry use the ids made before them.
    storage::BusinessRow b;
    b.id = new_id();
    b.name = in.business_name;
    b.email = lower(in.business_email);
    b.phone = in.business_phone;
    b.address = in.business_address;
    b.business_type = in.business_type;
    b.contact_email = b.email;
    b.contact_phone = b.phone;
    b.created_at = now;
    tx.get<storage::BusinessRepo>().insert(b);

    storage::BranchRow br;
    br.id = new_id();
    br.business_id = b.id;
    br.branch_name = "Main Branch";
    // Without an address the branch is located at "Main", while its address field stays empty.
    br.location = in.business_address.empty() ? "Main" : in.business_address;
    br.address = in.business_address;
    br.email = b.email;
    br.phone = b.phone;
    br.created_at = br.updated_at = now;
    tx.get<storage::BranchRepo>().insert(br);

    storage::UserRow u;
    u.id = new_id();
    u.business_id = b.id;
    u.name = in.owner_name;
    u.email = email;
    u.phone = in.business_phone;
    u.role = std::string(kBusinessOwner);
    u.password_hash = password_hash;
    // Makes authenticate mark the owner's sessions as limited to replacing the mailed password.
    u.require_password_change = true;
    u.referral_code = unique_referral_code(tx);
    u.created_at = u.updated_at = now;
    tx.get<storage::UserRepo>().insert(u);
    if (!in.referral_code.empty()) {
      record_referral(tx, in.referral_code, b.id, u.id, u.email, now);
    }
    record_audit(tx, {b.id, u.id, "REGISTER_BUSINESS", "business", br.id, address, b.id, now});

    // Last, so that a failed delivery rolls the registration back.
    send_temporary_password(deps, u.email, u.name, b.name, password);
    // Assigned in each run, so after a repeat the result holds the ids of the run that committed.
    out = {b, br, u, password};
  });
  return out;
}

void admit_registration(Deps& deps, const std::string& address) {
  // take() gives 0 when the registration may go on; any other value is the wait in milliseconds,
  // passed on with the error.
  if (int64_t wait = deps.registrations.take(address, deps.clock.now_ms())) {
    throw DomainError(ErrorKind::kTooManyRequests,
                      "Too many businesses have been registered from this device. Please try "
                      "again later.",
                      wait);
  }
}

// Runs in stages: a short read finds the user, the limiter admits the attempt, the password is
// checked with no transaction open, the limiter is told the outcome, and only then does a write
// transaction create the session.
SessionGrant sign_in(storage::Store& store, Deps& deps, const std::string& email_in,
                     const std::string& password, const std::string& address) {
  std::string email = lower(email_in);
  std::optional<storage::UserRow> user;
  store.read([&](storage::Tx& tx) { user = tx.get<storage::UserRepo>().find_by_email(email); });
  bool known = user.has_value();
  if (int64_t wait = deps.sign_in.begin(email, address, known, deps.clock.now_ms())) {
    throw DomainError(ErrorKind::kTooManyRequests,
                      "Too many sign-in attempts. Please wait " +
                          std::to_string((wait + 999) / 1000) + " seconds and try again.",
                      wait);
  }
  bool ok = false;
  try {
    if (known) {
      ok = verify_password(user->password_hash, password);
    } else {
      // An unknown address goes through password work too, so that the answer does not come back
      // at once and show that no account exists.
      verify_password_decoy(password);
    }
  } catch (const DomainError&) {
    // The check broke off without a verdict, so the limiter hears neither failed nor succeeded for
    // the attempt that begin() admitted.
    deps.sign_in.not_checked(email, deps.clock.now_ms());
    throw;
  }
  // Read again, because the password check takes time and the session should start from the
  // present moment.
  int64_t now = deps.clock.now_ms();
  if (!ok) {
    deps.sign_in.failed(address, known, now);
    fail(ErrorKind::kUnauthorized, kBadCredentials);
  }
  deps.sign_in.succeeded(email, now);
  // Tested after the password, so only someone who knows it learns that the account is disabled;
  // anyone else gets the general message.
  if (user->status != "active") {
    fail(ErrorKind::kForbidden,
         "This account has been disabled. Ask your business owner to enable it.");
  }
  SessionGrant grant;
  // In the business's lane: the sign-in is an entry of its audit chain.
  store.write_in_lane(user->business_id, [&](storage::Tx& tx) {
    std::string family = new_id();
    // The family comes before issue(), whose token rows carry its id and are joined to it when
    // read.
    tx.get<storage::SessionRepo>().open_family(family, user->id, now);
    tx.get<storage::SessionRepo>().purge_expired(now);
    grant = issue(tx, deps, *user, family);
    record_audit(tx, {user->business_id, user->id, "LOGIN", "auth", "", address, user->id, now});
  });
  return grant;
}

// Ends only the family of the token in use; the user's other sign-ins have families of their own
// and go on.
void sign_out(storage::Tx& tx, const Actor& actor) {
  tx.get<storage::SessionRepo>().revoke_family(actor.family_id);
}

SessionGrant refresh_session(storage::Store& store, Deps& deps, const std::string& user_id,
                             const std::string& refresh_token) {
  SessionGrant grant;
  write_then_refuse(store, [&](storage::Tx& tx) -> std::optional<DomainError> {
    int64_t now = deps.clock.now_ms();
    // One error serves each refusal below, so the client is not told which condition failed.
    DomainError over(ErrorKind::kUnauthorized, kSessionOver);
    auto row = tx.get<storage::SessionRepo>().find_refresh(hash_secret(refresh_token));
    if (!row || row->user_id != user_id || row->family_revoked || row->expires_at <= now) {
      return over;
    }
    // A token that was already exchanged is still accepted for a short time, which covers parallel
    // requests or a lost answer. With a grace of 30000 ms, reuse after 20000 ms gets a new pair,
    // while reuse after 40000 ms revokes the whole family.
    if (row->rotated_at && now - *row->rotated_at > deps.lifetimes.refresh_reuse_grace_ms) {
      tx.get<storage::SessionRepo>().revoke_family(row->family_id);
      return over;
    }
    auto user = tx.get<storage::UserRepo>().find_by_id(row->user_id);
    if (!user || user->status != "active" || user->business_id != row->business_id) {
      // Revoked and not merely refused, so the access tokens of this sign-in end too. Returning
      // the error lets the revocation commit.
      tx.get<storage::SessionRepo>().revoke_family(row->family_id);
      return over;
    }
    tx.get<storage::SessionRepo>().mark_rotated(row->id, now);
    // Stays in the same family, so a later sign-out or revocation also covers the new pair.
    grant = issue(tx, deps, *user, row->family_id);
    return std::nullopt;
  });
  return grant;
}

std::optional<Actor> authenticate(storage::Store& store, const Clock& clock,
                                  const std::string& access_token) {
  std::optional<Actor> actor;
  std::string hash = hash_secret(access_token);
  store.read([&](storage::Tx& tx) {
    auto token = tx.get<storage::SessionRepo>().find_access(hash);
    // A token whose expiry equals the current time is already refused.
    if (!token || token->expires_at <= clock.now_ms()) return;
    auto user = tx.get<storage::UserRepo>().find_by_id(token->user_id);
    if (!user || user->status != "active" || user->business_id != token->business_id) return;
    // Role, grants and the password flag come from the user row and not from the token, so a
    // change to the account applies from the next request. The token adds its family_id, which
    // sign_out needs.
    actor = Actor{user->id,         user->business_id,        user->role,
                  token->family_id, user->custom_permissions, user->require_password_change};
  });
  return actor;
}

void request_password_reset(storage::Store& store, Deps& deps, const std::string& email_in,
                            const std::string& address) {
  std::string email = lower(email_in);
  int64_t now = deps.clock.now_ms();
  // The address is charged first, and the account only if the address was let through, so a
  // blocked address cannot use up an account's allowance. The prefixes keep the two kinds of key
  // apart in one limiter.
  int64_t wait = deps.reset_requests.take("address:" + address, now);
  if (wait == 0) wait = deps.reset_requests.take("account:" + email, now);
  if (wait) {
    throw DomainError(ErrorKind::kTooManyRequests,
                      "Too many reset requests. Please try again later.", wait);
  }
  // Chosen before the transaction: a transaction run again after a conflict
  // then mails the same code, never one that was rolled back.
  std::string code = new_numeric_code();
  store.write([&](storage::Tx& tx) {
    auto user = tx.get<storage::UserRepo>().find_by_email(email);
    // Leaves quietly and without mail, so the caller cannot tell this case from a code that was
    // sent.
    if (!user || user->status != "active") return;
    storage::PasswordResetRow r;
    r.id = new_id();
    r.user_id = user->id;
    r.code_hash = code_hash(deps, user->id, code);
    r.expires_at = now + deps.lifetimes.reset_code_ms;
    tx.get<storage::PasswordResetRepo>().replace(r);
    // Whole minutes, but at least 1: 900000 ms gives 15, and 30000 ms gives 1 instead of 0.
    int64_t minutes = std::max<int64_t>(1, deps.lifetimes.reset_code_ms / 60000);
    // Sent inside the transaction, so an exception from the mailer also undoes the stored code.
    deps.mailer.send({user->email, "Your Mercavolt password reset code",
                      "Hello " + user->name + ",\n\nYour password reset code is " + code +
                          ".\nIt expires in " + std::to_string(minutes) +
                          " minutes. If you did not ask for it, ignore this message.\n"});
  });
}

void verify_reset_code(storage::Store& store, Deps& deps, const std::string& email,
                       const std::string& code) {
  // A right code writes nothing and stays open for reset_password. A wrong one counts towards the
  // same limit that reset_password uses.
  write_then_refuse(store, [&](storage::Tx& tx) -> std::optional<DomainError> {
    auto checked = check_code(tx, deps, email, code);
    if (auto* err = std::get_if<DomainError>(&checked)) return *err;
    return std::nullopt;
  });
}

void reset_password(storage::Store& store, Deps& deps, const std::string& email,
                    const std::string& code, const std::string& new_password,
                    const std::string& address) {
  // Refused before the code is looked at, so a password that is too short costs no attempt.
  if (new_password.size() < 8) {
    fail(ErrorKind::kInvalid, "Password must be at least 8 characters.");
  }
  std::string hash = hash_password(new_password);
  // The reset is an entry of the business's audit chain, so it runs in that
  // business's lane; an unknown address has none (and is refused inside).
  std::string lane;
  store.read([&](storage::Tx& tx) {
    if (auto u = tx.get<storage::UserRepo>().find_by_email(lower(email))) lane = u->business_id;
  });
  write_then_refuse(
      store,
      [&](storage::Tx& tx) -> std::optional<DomainError> {
        auto checked = check_code(tx, deps, email, code);
        // Returned and not thrown, so that the attempt counted by check_code is committed.
        if (auto* err = std::get_if<DomainError>(&checked)) return *err;
        auto& open = std::get<OpenCode>(checked);
        storage::UserRow user = open.user;
        user.password_hash = hash;
        user.require_password_change = false;
        user.updated_at = deps.clock.now_ms();
        tx.get<storage::UserRepo>().update(user);
        // Marked in the transaction that stores the new password, so either both take effect or
        // neither does, and the code cannot be used twice.
        tx.get<storage::PasswordResetRepo>().mark_used(open.reset.id);
        // Whoever held the old password is signed out everywhere.
        tx.get<storage::SessionRepo>().revoke_user(user.id, "");
        record_audit(tx, {user.business_id, user.id, "RESET_PASSWORD", "auth", "", address, user.id,
                          user.updated_at});
        return std::nullopt;
      },
      lane);
}

// First half of a password change: it checks and hashes with no write transaction open, and
// store_own_password then saves the result.
std::string hash_own_password(storage::Store& store, const Actor& actor,
                              const std::string& new_password,
                              const std::optional<std::string>& current_password) {
  if (!is_strong_password(new_password)) {
    fail(ErrorKind::kInvalid,
         "Password must be at least 8 characters, contain an uppercase letter, lowercase letter, "
         "number, and special character.");
  }
  if (current_password) {
    std::optional<storage::UserRow> user;
    store.read([&](storage::Tx& tx) {
      user = tx.get<storage::UserRepo>().find(actor.business_id, actor.user_id);
    });
    // A user who can no longer be found gets the same answer as a wrong password; the null test
    // must come first because the hash is read through the pointer.
    if (!user || !verify_password(user->password_hash, *current_password)) {
      fail(ErrorKind::kInvalid, "The current password is not correct.");
    }
  }
  return hash_password(new_password);
}

void store_own_password(storage::Tx& tx, Deps& deps, const Actor& actor,
                        const std::string& password_hash) {
  // Read again inside the write transaction, because the account may have changed or gone since
  // the hash was made, and update() is handed the full row.
  auto user = tx.get<storage::UserRepo>().find(actor.business_id, actor.user_id);
  if (!user) fail(ErrorKind::kUnauthorized, kSessionOver);
  user->password_hash = password_hash;
  // Lifts the limit on temporary passwords; authenticate reads this flag, so the next request
  // already has full access.
  user->require_password_change = false;
  user->updated_at = deps.clock.now_ms();
  tx.get<storage::UserRepo>().update(*user);
  tx.get<storage::SessionRepo>().revoke_user(user->id, actor.family_id);
}

}  // namespace mv::domain
