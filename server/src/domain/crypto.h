// Secrets: identifiers, bearer tokens, one-time codes and passwords. Tokens and
// codes are kept only as hashes; passwords only as argon2id strings.
#pragma once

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

// Hex SHA-256; what the database keeps of tokens and codes.
std::string hash_secret(const std::string& secret);
bool same_secret_hash(const std::string& a, const std::string& b);

// argon2id (libsodium's interactive limits).
std::string hash_password(const std::string& password);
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
