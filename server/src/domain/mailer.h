#pragma once

#include <string>

namespace mv::domain {

struct MailMessage {
  std::string to;
  std::string subject;
  std::string body;  // plain text
};

// Delivers a message or throws. Callers send inside the transaction that
// creates what the message announces, so a failed delivery changes nothing.
class Mailer {
 public:
  virtual ~Mailer() = default;
  virtual void send(const MailMessage& message) = 0;
};

}  // namespace mv::domain
