/*
 * Builds the service from Options and runs its server on a background thread. The constructor
 * works from the bottom up: crypto, directories, mailer, store, attempt counters, the Deps bundle,
 * then router and server, with later pieces using earlier ones. Parts owns them, and the accessors
 * hand out references into it that last as long as the Service. The server runs only after
 * start(); stop() ends it, wait() joins the thread, and the destructor does both.
 */
#include "app/service.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "domain/crypto.h"
#include "domain/stored_attempts.h"
#include "features/family.h"
#include "features/wallet/account_lookup.h"
#include "http/router.h"
#include "http/server.h"
#include "mail/outbox_mailer.h"
#include "mail/smtp_mailer.h"
#include "storage/postgres/pg_store.h"
#include "storage/private_files.h"
#include "storage/sqlite/sqlite_store.h"
#include "storage/store.h"

namespace mv::app {
namespace {

// The service key kept in the data directory, made on first start. Readable by
// the service's user only: whoever reads it can test reset codes offline.
std::string secret_key_of(const std::string& path) {
  std::ifstream in(path);
  std::string key;
  // A missing file or a line under 32 characters falls through to a new key; hashes made with an
  // earlier key no longer match then.
  if (in && std::getline(in, key) && key.size() >= 32) return key;
  key = domain::new_secret_key();
  // Written beside the real file and renamed over it, so a crash midway leaves the old file or the
  // new one, not half a key.
  std::string part = path + ".new";
  int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot create the service key file " + path);
  std::string line = key + "\n";
  bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  // fsync stands first in the test so that it runs even after a short write. It must precede the
  // rename, or a crash could leave the final name on data that never reached the disk.
  written = ::fsync(fd) == 0 && written;
  ::close(fd);
  if (!written || ::rename(part.c_str(), path.c_str()) != 0) {
    throw std::runtime_error("cannot write the service key file " + path);
  }
  return key;
}

}  // namespace

// Members are destroyed from last to first, so the server and router go before the store, mailer
// and clock they work with. Keep a new member below whatever it uses.
struct Service::Parts {
  Options options;
  std::string outbox;
  std::string db_path;
  domain::SystemClock system_clock;
  const domain::Clock* clock;
  std::unique_ptr<domain::Mailer> mailer;
  std::unique_ptr<storage::Store> store;
  std::unique_ptr<domain::StoredAttemptStore> attempts;
  std::unique_ptr<domain::SignInThrottle> sign_in;
  std::unique_ptr<domain::WindowLimit> registrations;
  std::unique_ptr<domain::WindowLimit> resets;
  std::unique_ptr<domain::Deps> deps;
  std::unique_ptr<http::Router> router;
  std::unique_ptr<http::HttpServer> server;
};

Service::Service(const Options& options, const domain::Clock* clock)
    : parts_(std::make_unique<Parts>()) {
  domain::init_crypto();
  Parts& p = *parts_;
  p.options = options;
  // Only the pointer is kept, so a clock passed in must outlive the service.
  p.clock = clock ? clock : &p.system_clock;
  storage::create_private_directories(options.data_dir);
  p.outbox = options.outbox_dir ? *options.outbox_dir : options.data_dir + "/outbox";
  p.db_path = options.data_dir + "/mercavolt.db";
  std::string uploads = options.upload_dir ? *options.upload_dir : options.data_dir + "/uploads";
  storage::create_private_directories(uploads);
  if (options.smtp) {
    p.mailer = std::make_unique<mail::SmtpMailer>(*options.smtp);
  } else {
    p.mailer =
        std::make_unique<mail::OutboxMailer>(p.outbox, "Mercavolt <no-reply@mercavolt.local>");
  }
  // Every instance on one PostgreSQL database must hash reset codes with the
  // same key, so there it lives in the database rather than in one
  // instance's data directory.
  std::string key;
  if (options.database_url) {
    auto pg =
        std::make_unique<storage::postgres::PgStore>(*options.database_url, features::pg_engine());
    // Fetched before the move below, which leaves pg empty; shared_value is called on the PgStore,
    // while p.store holds it as a plain Store.
    key = options.secret_key ? *options.secret_key
                             : pg->shared_value("service_key", domain::new_secret_key);
    p.store = std::move(pg);
  } else {
    p.store = std::make_unique<storage::sqlite::SqliteStore>(p.db_path, features::sqlite_engine());
    key =
        options.secret_key ? *options.secret_key : secret_key_of(options.data_dir + "/service.key");
  }
  const domain::Limits& limits = options.limits;
  // Counts kept longer than the longest window would never be read again.
  p.attempts = std::make_unique<domain::StoredAttemptStore>(*p.store, int64_t{2} * 60 * 60 * 1000);
  p.sign_in = std::make_unique<domain::SignInThrottle>(*p.attempts, limits.sign_in);
  // Registrations and resets count in the same attempt store, and the prefixes keep the two apart.
  p.registrations = std::make_unique<domain::WindowLimit>(
      *p.attempts, "register:", limits.registrations, limits.registration_window_ms);
  p.resets = std::make_unique<domain::WindowLimit>(*p.attempts, "reset:", limits.reset_requests,
                                                   limits.reset_window_ms);
  // Applies to the whole process, not to this service alone.
  domain::limit_password_hashing(limits.password_hashes_at_once, limits.password_hash_wait_ms);
  p.deps = std::make_unique<domain::Deps>(domain::Deps{*p.clock,
                                                       *p.mailer,
                                                       options.lifetimes,
                                                       *p.sign_in,
                                                       *p.registrations,
                                                       *p.resets,
                                                       key,
                                                       {},
                                                       uploads});
  if (options.bank_lookup_url) {
    p.deps->account_name_lookup =
        features::http_account_lookup(*options.bank_lookup_url, options.bank_lookup_secret);
  }
  p.router = std::make_unique<http::Router>(http::Services{*p.store, *p.deps});
  features::add_routes(*p.router);
  http::HttpSettings hs;
  hs.bind = options.bind;
  hs.port = options.port;
  hs.cors_origins = options.cors_origins;
  hs.access_log = options.access_log;
  p.server = std::make_unique<http::HttpServer>(*p.router, hs);
}

// The join must come before parts_ is released, because the thread runs parts_->server; destroying
// a thread that is still joinable would also end the process.
Service::~Service() {
  stop();
  wait();
}

int Service::start() {
  // Binding happens on the caller's thread, so the port is known on return and anything thrown
  // there reaches the caller. Do not start twice without a wait() between: assigning over a
  // joinable thread_ ends the process.
  int port = parts_->server->bind();
  thread_ = std::thread([this] { parts_->server->run(); });
  return port;
}

void Service::wait() {
  if (thread_.joinable()) thread_.join();
}

void Service::stop() { parts_->server->stop(); }

storage::Store& Service::store() { return *parts_->store; }
domain::Deps& Service::deps() { return *parts_->deps; }
const std::string& Service::outbox_dir() const { return parts_->outbox; }
// Set even with PostgreSQL, where the service opens no database at this path.
const std::string& Service::database_path() const { return parts_->db_path; }

}  // namespace mv::app
