// How the domain refuses. The HTTP layer maps each kind to one status (see
// http/reply.cc); the messages are shown to the user as they stand.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace mv::domain {

enum class ErrorKind {
  kInvalid,          // 400: the request itself is wrong
  kUnauthorized,     // 401: no valid sign-in
  kForbidden,        // 403: signed in, but not allowed
  kNotFound,         // 404: no such record in this business
  kConflict,         // 409: clashes with what is stored
  kUnprocessable,    // 422: well-formed, but contradicts an earlier request
  kTooManyRequests,  // 429: slowed down (sign-in, reset codes)
  kUnavailable,      // 503: a needed outside service (mail) failed; nothing was changed
};

class DomainError : public std::runtime_error {
 public:
  DomainError(ErrorKind kind, std::string message)
      : std::runtime_error(message), kind_(kind), messages_{std::move(message)} {}
  // A refusal that passes with time (429, 503): answered with Retry-After.
  DomainError(ErrorKind kind, std::string message, int64_t retry_after_ms)
      : std::runtime_error(message),
        kind_(kind),
        messages_{std::move(message)},
        retry_after_ms_(retry_after_ms) {}
  // A list of problems (validation); answered as a list of strings.
  DomainError(ErrorKind kind, std::vector<std::string> messages)
      : std::runtime_error(messages.empty() ? "" : messages.front()),
        kind_(kind),
        messages_(std::move(messages)),
        is_list_(true) {}

  ErrorKind kind() const { return kind_; }
  const std::vector<std::string>& messages() const { return messages_; }
  bool is_list() const { return is_list_; }
  // 0 when the refusal does not pass with time.
  int64_t retry_after_ms() const { return retry_after_ms_; }

 private:
  ErrorKind kind_;
  std::vector<std::string> messages_;
  bool is_list_ = false;
  int64_t retry_after_ms_ = 0;
};

[[noreturn]] inline void fail(ErrorKind kind, std::string message) {
  throw DomainError(kind, std::move(message));
}

}  // namespace mv::domain
