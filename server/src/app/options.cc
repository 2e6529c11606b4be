/*
 * Turns the command line and a few environment variables into an Options value, or into a message
 * for the user. parse_options walks the arguments once, checking each value as it is read, and
 * stops at the first bad one. Rules that span several options wait until the loop is over, so the
 * order on the command line does not matter to them. The environment is reached only through the
 * env function passed in, which supplies secrets and the folders for the default data directory.
 * usage() holds the help text, kept by hand beside the parser.
 */
#include "app/options.h"

#include <charconv>
#include <functional>

namespace mv::app {
namespace {

// Parses the whole string as a decimal number or gives nothing. from_chars skips no spaces and
// takes no plus sign, so "900" gives 900, while "", " 900", "+900" and a number beyond 64 bits are
// refused.
std::optional<int64_t> whole(const std::string& s) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The end check catches trailing text: for "15m" from_chars succeeds with 15 but stops at the m.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// True when a postgresql:// address names a password: in its user part
// (user:secret@host) or as a password= parameter.
bool carries_password(const std::string& url) {
  // The caller must have checked the scheme first, since the + 3 assumes that :// was found. With
  // postgresql as the scheme, start is 10 + 3 = 13.
  auto start = url.find("://") + 3;
  auto end = url.find_first_of("/?", start);
  std::string authority = url.substr(start, end == std::string::npos ? end : end - start);
  auto at = authority.rfind('@');
  // Only the part before the last @ is searched, because a colon after it belongs to the port:
  // shop@db:5432 passes, shop:pw@db is caught.
  if (at != std::string::npos && authority.substr(0, at).find(':') != std::string::npos) {
    return true;
  }
  auto query = url.find('?');
  if (query == std::string::npos) return false;
  // The added & lets one search find the parameter in first place too: password=x becomes
  // &password=x.
  std::string params = "&" + url.substr(query + 1);
  return params.find("&password=") != std::string::npos;
}

}  // namespace

// The default port is spliced in from the build's constant. The other defaults are typed in as
// text, so a change to one of them has to be repeated here.
std::string usage() {
  return "Usage: mercavolt-server [options]\n"
         "\n"
         "  --data-dir DIR            where the database and the mail outbox live\n"
         "                            (default $XDG_DATA_HOME/mercavolt-server)\n"
         "  --port N                  port to listen on (default " +
         std::to_string(MERCAVOLT_DEFAULT_PORT) +
         "; 0 picks a free one)\n"
         "  --bind ADDR               address to listen on (default 127.0.0.1)\n"
         "  --cors-origin ORIGIN      page origin allowed to call the service; repeatable\n"
         "                            (default mercavolt://app)\n"
         "  --seed-demo               create the demo business once and print its sign-in\n"
         "  --access-token-ttl SEC    lifetime of access tokens (default 900)\n"
         "  --refresh-token-ttl SEC   lifetime of refresh tokens (default 2592000)\n"
         "  --reset-code-ttl SEC      lifetime of password reset codes (default 900)\n"
         "  --database-url URL        keep the data in PostgreSQL "
         "(postgresql://user@host:5432/db)\n"
         "                            instead of SQLite in DIR; every instance on one database\n"
         "                            serves the same businesses. The address must not hold\n"
         "                            a password: libpq reads it from PGPASSWORD or a pgpass\n"
         "                            file (~/.pgpass or PGPASSFILE). Needs --smtp-url or\n"
         "                            --outbox-dir, and --upload-dir\n"
         "  --export-to URL           copy the SQLite data of DIR into an empty PostgreSQL\n"
         "                            database (password as for --database-url), check both\n"
         "                            sides' row counts and totals, and exit; stop the service\n"
         "                            of DIR first\n"
         "  --verify-audit            check every business's audit chain (DIR, or\n"
         "                            --database-url), print what was checked, and exit;\n"
         "                            non-zero when a chain is broken\n"
         "  --create-super-admin EMAIL  create a super admin account (DIR, or --database-url),\n"
         "                            mail its temporary password, and exit; --name NAME\n"
         "                            names it (default \"Super Admin\")\n"
         "  --outbox-dir OUTBOX       where mail goes without --smtp-url (default DIR/outbox);\n"
         "                            with --database-url, a folder every instance shares\n"
         "  --upload-dir UPLOADS      where uploaded images are kept (default DIR/uploads);\n"
         "                            with --database-url, a folder every instance shares\n"
         "  --smtp-url URL            send mail through SMTP (smtp://host:587 or "
         "smtps://host:465)\n"
         "                            instead of the outbox folder; needs --smtp-from\n"
         "  --smtp-from ADDRESS       sender address of the service's mail\n"
         "  --smtp-user USER          SMTP user; the password is read from the environment\n"
         "                            variable MERCAVOLT_SMTP_PASSWORD\n"
         "  --bank-lookup-url URL     provider that looks up the holder's name of a Nigerian\n"
         "                            bank account (GET URL/resolve?account_number=&bank_code=,\n"
         "                            bearer secret from MERCAVOLT_BANK_LOOKUP_SECRET)\n"
         "  --access-log              log method, path, status and time of each request\n"
         "  --help                    show this text\n"
         "\n"
         "The service's secret (the key of its reset-code hashes) is read from the\n"
         "environment variable MERCAVOLT_SECRET_KEY (32 characters or more) or else\n"
         "kept in DIR/service.key, made on first start (with --database-url: in the\n"
         "database, so every instance uses the same one).\n";
}

// A returned string becomes the variant's message; Options comes back only from the last line. An
// option given twice keeps its last value, except --cors-origin, which collects them.
std::variant<Options, std::string> parse_options(
    const std::vector<std::string>& args,
    const std::function<std::optional<std::string>(const char*)>& env) {
  Options o;
  // Held back from Options until the loop ends, since o.smtp is filled only when the three fit
  // together.
  std::string smtp_url, smtp_from, smtp_user;
  for (size_t i = 0; i < args.size(); ++i) {
    // Refers to the option's name in args, so messages still name the option after value() has
    // moved i on.
    const std::string& a = args[i];
    // Takes the next argument and advances i, so the loop does not read it again as an option.
    // Nothing comes back when the option stands last.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    // Here a returned string is the error and nothing means success, the reverse of value(). The
    // target changes only on success: 900 becomes 900000 ms.
    auto seconds = [&](int64_t& target_ms) -> std::optional<std::string> {
      auto v = value();
      auto n = v ? whole(*v) : std::nullopt;
      if (!n || *n < 1) return a + " needs a number of seconds (1 or more)";
      target_ms = *n * 1000;
      return std::nullopt;
    };
    std::optional<std::string> error;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--data-dir") {
      auto v = value();
      if (!v || v->empty()) return "--data-dir needs a directory";
      o.data_dir = *v;
    } else if (a == "--port") {
      auto v = value();
      auto n = v ? whole(*v) : std::nullopt;
      // Zero is let through because it asks for a free port; the range check also means the cast
      // to int loses nothing.
      if (!n || *n < 0 || *n > 65535) return "--port needs a port number (0-65535)";
      o.port = static_cast<int>(*n);
    } else if (a == "--bind") {
      auto v = value();
      if (!v || v->empty()) return "--bind needs an address";
      o.bind = *v;
    } else if (a == "--cors-origin") {
      auto v = value();
      if (!v || v->empty()) return "--cors-origin needs an origin such as mercavolt://app";
      o.cors_origins.push_back(*v);
    } else if (a == "--seed-demo") {
      o.seed_demo = true;
    } else if (a == "--access-token-ttl") {
      error = seconds(o.lifetimes.access_token_ms);
    } else if (a == "--refresh-token-ttl") {
      error = seconds(o.lifetimes.refresh_token_ms);
    } else if (a == "--reset-code-ttl") {
      error = seconds(o.lifetimes.reset_code_ms);
    } else if (a == "--smtp-url") {
      auto v = value();
      // rfind with position 0 can match only at the very start, so it works as a prefix test.
      if (!v || (v->rfind("smtp://", 0) != 0 && v->rfind("smtps://", 0) != 0)) {
        return "--smtp-url needs smtp://host:port or smtps://host:port";
      }
      smtp_url = *v;
    } else if (a == "--smtp-from") {
      auto v = value();
      if (!v || v->find('@') == std::string::npos) return "--smtp-from needs an email address";
      smtp_from = *v;
    } else if (a == "--smtp-user") {
      auto v = value();
      if (!v) return "--smtp-user needs a user name";
      smtp_user = *v;
    } else if (a == "--database-url" || a == "--export-to") {
      auto v = value();
      if (!v || (v->rfind("postgresql://", 0) != 0 && v->rfind("postgres://", 0) != 0)) {
        return a + " needs a postgresql://user@host:port/database address";
      }
      // Comes after the prefix test, which guarantees the :// that carries_password builds on.
      if (carries_password(*v)) {
        return a + " must not hold a password: set PGPASSWORD or use a pgpass file " +
               "(~/.pgpass), which libpq reads";
      }
      (a == "--export-to" ? o.export_to : o.database_url) = *v;
    } else if (a == "--outbox-dir") {
      auto v = value();
      if (!v || v->empty()) return "--outbox-dir needs a directory";
      o.outbox_dir = *v;
    } else if (a == "--upload-dir") {
      auto v = value();
      if (!v || v->empty()) return "--upload-dir needs a directory";
      o.upload_dir = *v;
    } else if (a == "--bank-lookup-url") {
      auto v = value();
      if (!v || (v->rfind("http://", 0) != 0 && v->rfind("https://", 0) != 0)) {
        return "--bank-lookup-url needs an http:// or https:// address";
      }
      o.bank_lookup_url = *v;
    } else if (a == "--verify-audit") {
      o.verify_audit = true;
    } else if (a == "--create-super-admin") {
      auto v = value();
      if (!v || v->find('@') == std::string::npos || v->size() > 254) {
        return "--create-super-admin needs an email address";
      }
      o.create_super_admin = *v;
    } else if (a == "--name") {
      auto v = value();
      if (!v || v->empty() || v->size() > 200) return "--name needs a name";
      o.super_admin_name = *v;
    } else if (a == "--access-log") {
      o.access_log = true;
    } else {
      return "unknown option " + a + " (see --help)";
    }
    // Only the three lifetime options set error; the other branches return their message directly.
    if (error) return *error;
  }
  // Added only now, so that origins on the command line replace the default instead of joining it.
  if (o.cors_origins.empty()) o.cors_origins.push_back("mercavolt://app");
  if (!smtp_url.empty()) {
    if (smtp_from.empty()) return "--smtp-url needs --smtp-from too";
    mail::SmtpSettings s{smtp_url, smtp_from, smtp_user, ""};
    // The password is looked up only for a named user; without one the variable is not read.
    if (!smtp_user.empty()) {
      auto pwd = env("MERCAVOLT_SMTP_PASSWORD");
      if (!pwd) return "--smtp-user needs the password in MERCAVOLT_SMTP_PASSWORD";
      s.password = *pwd;
    }
    o.smtp = s;
  } else if (!smtp_from.empty() || !smtp_user.empty()) {
    return "--smtp-from and --smtp-user need --smtp-url";
  }
  if (o.export_to && o.database_url) {
    return "--export-to copies the SQLite data of --data-dir; it cannot be used with "
           "--database-url";
  }
  // Export, audit check and super admin creation each run in place of serving, so this test and
  // the next refuse every pair of them.
  if (o.verify_audit && o.export_to) return "--verify-audit cannot be used with --export-to";
  if (o.create_super_admin && (o.verify_audit || o.export_to)) {
    return "--create-super-admin cannot be used with --verify-audit or --export-to";
  }
  // The audit check is let off because it has no mail to send. Creating a super admin is not,
  // although it exits as well: it mails a temporary password.
  if (o.database_url && !o.smtp && !o.outbox_dir && !o.verify_audit) {
    return "--database-url needs --smtp-url, or --outbox-dir with a folder every instance "
           "shares, for the service's mail";
  }
  if (o.database_url && !o.upload_dir && !o.verify_audit) {
    return "--database-url needs --upload-dir with a folder every instance shares, for "
           "uploaded images";
  }
  if (o.bank_lookup_url) {
    auto secret = env("MERCAVOLT_BANK_LOOKUP_SECRET");
    // An empty variable counts as missing, so the lookup is not set up without a secret.
    if (!secret || secret->empty()) {
      return "--bank-lookup-url needs the provider's secret in MERCAVOLT_BANK_LOOKUP_SECRET";
    }
    o.bank_lookup_secret = *secret;
  }
  if (auto key = env("MERCAVOLT_SECRET_KEY")) {
    // A key that is set but too short stops the start rather than being passed over in favour of
    // the stored one.
    if (key->size() < 32) return "MERCAVOLT_SECRET_KEY must be 32 characters or more";
    o.secret_key = *key;
  }
  // Needed with --database-url too, because the service creates this directory in either case. The
  // variables are read only when --data-dir is absent, XDG_DATA_HOME before HOME, and an empty one
  // counts as unset. HOME=/srv/mv gives /srv/mv/.local/share/mercavolt-server.
  if (o.data_dir.empty()) {
    auto xdg = env("XDG_DATA_HOME");
    if (xdg && !xdg->empty()) {
      o.data_dir = *xdg + "/mercavolt-server";
    } else {
      auto home = env("HOME");
      if (!home || home->empty()) return "cannot find a data folder: set --data-dir or HOME";
      o.data_dir = *home + "/.local/share/mercavolt-server";
    }
  }
  return o;
}

}  // namespace mv::app
