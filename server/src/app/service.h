// The whole service assembled: data directory, database, mailer, limits,
// routes and the listening socket. main() and the tests start it the same way.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "app/options.h"
#include "domain/clock.h"
#include "domain/deps.h"
#include "storage/store.h"

namespace mv::app {

class Service {
 public:
  // Creates the data directory (private to the user) and opens the database,
  // applying migrations. `clock`: the system clock when null.
  explicit Service(const Options& options, const domain::Clock* clock = nullptr);
  ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  // Binds and serves on a background thread; returns the port.
  int start();
  // Blocks until the server stops.
  void wait();
  void stop();

  storage::Store& store();
  domain::Deps& deps();
  const std::string& outbox_dir() const;
  const std::string& database_path() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
  std::thread thread_;
};

}  // namespace mv::app
