// Mail through an SMTP server (libcurl). The password comes from the
// environment, never from the command line where other users could read it.
#pragma once

#include <string>

#include "domain/mailer.h"

namespace mv::mail {

struct SmtpSettings {
  std::string url;   // smtp://host:587 (STARTTLS required) or smtps://host:465
  std::string from;  // envelope and header sender
  std::string user;  // empty: no authentication
  std::string password;
};

class SmtpMailer : public domain::Mailer {
 public:
  explicit SmtpMailer(SmtpSettings settings);
  void send(const domain::MailMessage& message) override;

 private:
  SmtpSettings settings_;
};

}  // namespace mv::mail
