// Mail when no SMTP server is configured: each message becomes one RFC 5322
// file `<data-dir>/outbox/<time>-<random>.eml`, written under a temporary name
// and renamed, so a reader never sees half a message. Files are readable by
// the service's user only (they may hold temporary passwords).
#pragma once

#include <string>

#include "domain/mailer.h"

namespace mv::mail {

class OutboxMailer : public domain::Mailer {
 public:
  OutboxMailer(std::string directory, std::string from);
  void send(const domain::MailMessage& message) override;

 private:
  std::string dir_;
  std::string from_;
};

// The message as RFC 5322 text with CRLF line ends. Header values lose any
// line breaks, so a value can never add a header.
std::string format_message(const std::string& from, const domain::MailMessage& message);

}  // namespace mv::mail
