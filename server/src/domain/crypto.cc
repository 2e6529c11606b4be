/*
 * Wraps libsodium for the rest of the service: random ids, tokens, codes and passwords, hashes of
 * secrets, and password checks. init_crypto() has to run before the others. Secrets get a fast
 * hash, plain or keyed, and passwords the slow Argon2id. Because each password hash takes much
 * memory, hash_password and verify_password first take a PasswordHashingTurn from one process-wide
 * counter, which limits how many run at once and turns a caller away after a set wait.
 */
#include "domain/crypto.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "domain/errors.h"

namespace mv::domain {
namespace {

constexpr std::string_view kSpecials = "@$!%*?&_#-";

char pick(std::string_view alphabet) {
  return alphabet[randombytes_uniform(static_cast<uint32_t>(alphabet.size()))];
}

std::string hex(const unsigned char* data, size_t len) {
  // sodium_bin2hex also writes a closing NUL, hence the extra byte that is popped again: 12 bytes
  // need 25 and leave 24 characters.
  std::string out(len * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), data, len);
  out.pop_back();
  return out;
}

}  // namespace

void init_crypto() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
}

std::string new_id() {
  std::array<unsigned char, 12> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  return hex(bytes.data(), bytes.size());
}

std::string new_token() {
  std::array<unsigned char, 32> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING),
                  '\0');
  sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(),
                    sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  // The encoded length counts the closing NUL; cutting there leaves 43 characters for the 32
  // bytes.
  out.resize(out.find('\0'));
  return out;
}

std::string new_numeric_code() {
  std::string code;
  for (int i = 0; i < 6; ++i) code += static_cast<char>('0' + randombytes_uniform(10));
  return code;
}

std::string new_referral_code() {
  std::string code;
  // The alphabet has 32 characters, without the easily confused I, O, 0 and 1, so eight of them
  // give 2^40 codes. Uniqueness is not checked here.
  for (int i = 0; i < 8; ++i) code += pick("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
  return code;
}

std::string new_temporary_password() {
  constexpr std::string_view lower = "abcdefghijkmnpqrstuvwxyz";
  constexpr std::string_view upper = "ABCDEFGHJKLMNPQRSTUVWXYZ";
  constexpr std::string_view digits = "23456789";
  std::string all = std::string(lower) + std::string(upper) + std::string(digits);
  std::string pwd;
  // One pick from each class comes first, so that the result passes is_strong_password whatever
  // the random rest holds.
  pwd += pick(lower);
  pwd += pick(upper);
  pwd += pick(digits);
  pwd += pick("#@%");
  while (pwd.size() < 12) pwd += pick(all);
  // Fisher-Yates with the system's random source, so the classes move around.
  for (size_t i = pwd.size() - 1; i > 0; --i) {
    size_t j = randombytes_uniform(static_cast<uint32_t>(i + 1));
    std::swap(pwd[i], pwd[j]);
  }
  return pwd;
}

std::string hash_secret(const std::string& secret) {
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(secret.data()),
                     secret.size());
  return hex(digest.data(), digest.size());
}

std::string keyed_hash(const std::string& key, const std::string& message) {
  std::array<unsigned char, crypto_generichash_KEYBYTES> k{};
  // Brings a key of any length to the 32 bytes that the keyed hash below is given.
  crypto_generichash(k.data(), k.size(), reinterpret_cast<const unsigned char*>(key.data()),
                     key.size(), nullptr, 0);
  std::array<unsigned char, crypto_generichash_BYTES> digest{};
  crypto_generichash(digest.data(), digest.size(),
                     reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                     k.data(), k.size());
  sodium_memzero(k.data(), k.size());
  return hex(digest.data(), digest.size());
}

std::string new_secret_key() {
  std::array<unsigned char, 32> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  std::string out = hex(bytes.data(), bytes.size());
  sodium_memzero(bytes.data(), bytes.size());
  return out;
}

bool same_secret_hash(const std::string& a, const std::string& b) {
  // The size test keeps sodium_memcmp within both strings; that call takes the same time wherever
  // they differ.
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

namespace {

// A counting semaphore whose size can change at start-up.
struct HashingTurns {
  std::mutex mutex;
  std::condition_variable freed;
  // hardware_concurrency() may return 0, which would leave no turn at all.
  int at_once = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
  int taken = 0;
  std::chrono::milliseconds wait{3000};
};

HashingTurns& turns() {
  static HashingTurns t;
  return t;
}

}  // namespace

void limit_password_hashing(int at_once, int64_t wait_ms) {
  HashingTurns& t = turns();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.at_once =
      at_once > 0 ? at_once : static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
  t.wait = std::chrono::milliseconds(std::max<int64_t>(0, wait_ms));
  // All are woken, since a higher limit may admit several at once. A lower one does not interrupt
  // turns already taken; new ones wait until taken falls below it.
  t.freed.notify_all();
}

PasswordHashingTurn::PasswordHashingTurn() {
  HashingTurns& t = turns();
  std::unique_lock<std::mutex> lock(t.mutex);
  // Waits with the mutex released. When this throws, the destructor does not run, so taken must
  // not be raised before this point.
  if (!t.freed.wait_for(lock, t.wait, [&] { return t.taken < t.at_once; })) {
    throw DomainError(ErrorKind::kUnavailable,
                      "The service is busy checking passwords. Please try again in a moment.",
                      1000);
  }
  ++t.taken;
}

PasswordHashingTurn::~PasswordHashingTurn() {
  HashingTurns& t = turns();
  std::lock_guard<std::mutex> lock(t.mutex);
  --t.taken;
  t.freed.notify_one();
}

std::atomic<bool> cheap_hashing{false};

void use_cheap_password_hashing_in_tests() { cheap_hashing = true; }

std::string hash_password(const std::string& password) {
  char out[crypto_pwhash_STRBYTES];
  bool cheap = cheap_hashing;
  unsigned long long ops = cheap ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
  size_t mem = cheap ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
  // Held until the function returns, so the memory of one hash times at_once bounds what hashing
  // uses.
  PasswordHashingTurn turn;
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), ops, mem,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::runtime_error("password hashing ran out of memory");
  }
  return out;
}

bool verify_password(const std::string& hash, const std::string& password) {
  PasswordHashingTurn turn;
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

// Does the work of a real check and drops the result, so that a caller with no hash to check can
// take as long as one that has.
void verify_password_decoy(const std::string& password) {
  // Made once, on the first call. Its turn is given back before verify_password takes one, so a
  // limit of 1 does not block itself.
  static const std::string decoy = hash_password(new_token());
  (void)verify_password(decoy, password);
}

bool is_strong_password(const std::string& p) {
  if (p.size() < 8) return false;
  bool lower = false, upper = false, digit = false, special = false;
  for (char c : p) {
    if (c >= 'a' && c <= 'z') {
      lower = true;
    } else if (c >= 'A' && c <= 'Z') {
      upper = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
    } else if (kSpecials.find(c) != std::string_view::npos) {
      special = true;
    } else {
      // Any other character, a space or an accented letter included, fails the password outright:
      // "Abcdef1!" passes, "Abc def1!" does not.
      return false;
    }
  }
  return lower && upper && digit && special;
}

}  // namespace mv::domain
