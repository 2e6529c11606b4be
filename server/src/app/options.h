// The service's command line.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "domain/deps.h"
#include "mail/smtp_mailer.h"

namespace mv::app {

struct Options {
  std::string data_dir;
  std::string bind = "127.0.0.1";
  int port = MERCAVOLT_DEFAULT_PORT;
  bool seed_demo = false;
  std::vector<std::string> cors_origins;  // empty after parsing means the default
  domain::Lifetimes lifetimes;
  domain::Limits limits;
  // The service's secret from MERCAVOLT_SECRET_KEY (32 characters or more);
  // none: the one kept in the data directory, made on first start.
  std::optional<std::string> secret_key;
  std::optional<mail::SmtpSettings> smtp;
  // --database-url: the PostgreSQL database every instance shares; none:
  // SQLite in the data directory. Never carries a password.
  std::optional<std::string> database_url;
  // --export-to: copy the SQLite data of data_dir into this empty PostgreSQL
  // database and exit, instead of serving.
  std::optional<std::string> export_to;
  // --verify-audit: check every business's audit chain and exit, instead of
  // serving.
  bool verify_audit = false;
  // --create-super-admin: create a super admin with this e-mail (temporary
  // password mailed) and exit, instead of serving; --name names them.
  std::optional<std::string> create_super_admin;
  std::string super_admin_name = "Super Admin";
  // --outbox-dir: where mail goes without SMTP; none: DATA_DIR/outbox.
  std::optional<std::string> outbox_dir;
  // --upload-dir: where uploaded images are kept; none: DATA_DIR/uploads.
  std::optional<std::string> upload_dir;
  // --bank-lookup-url: the account-name lookup provider; its secret from
  // MERCAVOLT_BANK_LOOKUP_SECRET. None: account names are not looked up.
  std::optional<std::string> bank_lookup_url;
  std::string bank_lookup_secret;
  bool access_log = false;
  bool help = false;
};

std::string usage();

// `env` looks up environment variables (XDG_DATA_HOME, HOME,
// MERCAVOLT_SMTP_PASSWORD, MERCAVOLT_SECRET_KEY). Returns the options or a message for the user.
std::variant<Options, std::string> parse_options(
    const std::vector<std::string>& args,
    const std::function<std::optional<std::string>(const char*)>& env);

}  // namespace mv::app
