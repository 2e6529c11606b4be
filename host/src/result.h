// Errors travel as values: a command failure becomes a reply, never an exit.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace mercavolt {

enum class ErrorCode {
  kBadRequest,       // the bridge message itself is malformed or refused
  kUnknownCommand,   // no command of that name
  kInvalidArgument,  // missing or mistyped argument, or an address that is refused
  kUnavailable,      // the keychain or desktop could not be reached in time
  kFailed,           // the underlying service answered with an error
};

struct Error {
  ErrorCode code;
  std::string message;
};

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::move(value)) {}      // NOLINT(google-explicit-constructor)
  Result(Error error) : v_(std::move(error)) {}  // NOLINT(google-explicit-constructor)

  bool ok() const { return std::holds_alternative<T>(v_); }
  const T& value() const& { return std::get<T>(v_); }
  T&& value() && { return std::get<T>(std::move(v_)); }
  const Error& error() const { return std::get<Error>(v_); }

 private:
  std::variant<T, Error> v_;
};

// Result of an operation that has nothing to return.
using Status = Result<std::monostate>;
inline Status ok_status() { return Status(std::monostate{}); }

}  // namespace mercavolt
