// The keychain, as the secure storage commands see it: one secret per key
// under the service "com.mercavolt.app".
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "result.h"

namespace mercavolt {

class SecretStore {
 public:
  using GetDone = std::function<void(Result<std::optional<std::string>>)>;
  using Done = std::function<void(Status)>;

  virtual ~SecretStore() = default;

  // Each operation calls its callback exactly once, on the main loop.
  // A missing entry is not an error: get answers nullopt, remove succeeds.
  virtual void get(const std::string& key, GetDone done) = 0;
  virtual void set(const std::string& key, const std::string& value, Done done) = 0;
  virtual void remove(const std::string& key, Done done) = 0;
};

// The desktop's Secret Service through libsecret (account = key).
//
// Every call carries a cancellable that fires after `timeout`: a keychain that
// is locked with nobody to answer its unlock prompt, or a Secret Service that
// never replies, must turn into an error instead of freezing the sign-in.
class LibsecretStore final : public SecretStore {
 public:
  explicit LibsecretStore(std::chrono::milliseconds timeout);

  void get(const std::string& key, GetDone done) override;
  void set(const std::string& key, const std::string& value, Done done) override;
  void remove(const std::string& key, Done done) override;

 private:
  std::chrono::milliseconds timeout_;
};

}  // namespace mercavolt
