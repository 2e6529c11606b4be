#include "app/service.h"

#include "domain/crypto.h"
#include "features/family.h"
#include "http/router.h"
#include "http/server.h"
#include "mail/outbox_mailer.h"
#include "mail/smtp_mailer.h"
#include "storage/private_files.h"
#include "storage/sqlite/sqlite_store.h"
#include "storage/store.h"

namespace mv::app {

struct Service::Parts {
  Options options;
  std::string outbox;
  std::string db_path;
  domain::SystemClock system_clock;
  const domain::Clock* clock;
  std::unique_ptr<domain::Mailer> mailer;
  std::unique_ptr<storage::sqlite::SqliteStore> store;
  // Failed sign-ins: 5 per account and 100 per address in 15 minutes.
  domain::AttemptLimiter by_account{5, int64_t{15} * 60 * 1000};
  domain::AttemptLimiter by_address{100, int64_t{15} * 60 * 1000};
  // Reset codes requested: 5 per account or address in 15 minutes.
  domain::AttemptLimiter resets{5, int64_t{15} * 60 * 1000};
  std::unique_ptr<domain::Deps> deps;
  std::unique_ptr<http::Router> router;
  std::unique_ptr<http::HttpServer> server;
};

Service::Service(const Options& options, const domain::Clock* clock)
    : parts_(std::make_unique<Parts>()) {
  domain::init_crypto();
  Parts& p = *parts_;
  p.options = options;
  p.clock = clock ? clock : &p.system_clock;
  storage::create_private_directories(options.data_dir);
  p.outbox = options.data_dir + "/outbox";
  p.db_path = options.data_dir + "/mercavolt.db";
  if (options.smtp) {
    p.mailer = std::make_unique<mail::SmtpMailer>(*options.smtp);
  } else {
    p.mailer =
        std::make_unique<mail::OutboxMailer>(p.outbox, "Mercavolt <no-reply@mercavolt.local>");
  }
  p.store = std::make_unique<storage::sqlite::SqliteStore>(p.db_path, features::sqlite_engine());
  p.deps = std::make_unique<domain::Deps>(
      domain::Deps{*p.clock, *p.mailer, options.lifetimes, p.by_account, p.by_address, p.resets});
  p.router = std::make_unique<http::Router>(http::Services{*p.store, *p.deps});
  features::add_routes(*p.router);
  http::HttpSettings hs;
  hs.bind = options.bind;
  hs.port = options.port;
  hs.cors_origins = options.cors_origins;
  hs.access_log = options.access_log;
  p.server = std::make_unique<http::HttpServer>(*p.router, hs);
}

Service::~Service() {
  stop();
  wait();
}

int Service::start() {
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
const std::string& Service::database_path() const { return parts_->db_path; }

}  // namespace mv::app
