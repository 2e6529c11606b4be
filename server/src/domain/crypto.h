// Secrets: identifiers, bearer tokens, one-time codes and passwords. Tokens and
// codes are kept only as hashes; passwords only as argon2id strings.
#pragma once

#include <cstdint>
#include <string>

namespace mv::domain {

// Must run once before any other function here (libsodium start-up).
void init_crypto();

// 24 hexadecimal characters, random.
std::string new_id();
// A bearer token: 32 random bytes, URL-safe base64.
std::string new_token();
// Six random digits.
std::string new_numeric_code();
// Eight upper-case letters and digits without look-alikes (0/O, 1/I).
std::string new_referral_code();
// A password that satisfies `is_strong_password`, for accounts whose first
// password the service chooses.
std::string new_temporary_password();

// Hex SHA-256; what the database keeps of bearer tokens, which are random
// enough that nobody can find one from its hash.
std::string hash_secret(const std::string& secret);
// Hex BLAKE2b of `message` under `key` (any length; it is hashed to size).
// For short secrets such as six-digit codes, whose unkeyed hash anyone with a
// copy of the database could reverse by trying every code.
std::string keyed_hash(const std::string& key, const std::string& message);
// 32 random bytes in hex, for a new service key.
std::string new_secret_key();
bool same_secret_hash(const std::string& a, const std::string& b);

// argon2id (libsodium's interactive limits: 64 MB each). At most as many
// hash or verify at once as `limit_password_hashing` allows; a caller that
// cannot get a turn within its wait gets DomainError kUnavailable (503) with a
// Retry-After, instead of memory piling up behind a crowd of requests.
std::string hash_password(const std::string& password);
// `at_once` < 1: one per processor core.
void limit_password_hashing(int at_once, int64_t wait_ms);

// A turn at password hashing, held while it lives. The functions here take
// one themselves; tests hold one to fill the service's turns.
class PasswordHashingTurn {
 public:
  PasswordHashingTurn();
  ~PasswordHashingTurn();
  PasswordHashingTurn(const PasswordHashingTurn&) = delete;
  PasswordHashingTurn& operator=(const PasswordHashingTurn&) = delete;
};

// For tests only: hash with argon2id's minimum cost, so that suites that
// create hundreds of accounts stay quick. Verification reads the cost from
// each hash, so both kinds verify alike.
void use_cheap_password_hashing_in_tests();
bool verify_password(const std::string& hash, const std::string& password);
// Spends the same effort as a verification, so that an unknown e-mail answers
// as slowly as a wrong password.
void verify_password_decoy(const std::string& password);

// At least 8 characters, only letters, digits and @$!%*?&_#-, with a lower-case
// and an upper-case letter, a digit and one of those special characters.
bool is_strong_password(const std::string& password);

}  // namespace mv::domain
