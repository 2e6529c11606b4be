// A business service started for one benchmark run, reached over loopback.
#pragma once

#include <httplib.h>

#include <memory>
#include <string>

#include "app/service.h"
#include "bench_owner.h"

namespace mv::bench {

/**
 * A fresh service on its own folder under the temporary directory, a
 * kept-alive client and a signed-up owner. The folder is removed when the
 * object goes, after the service has stopped.
 */
class BenchService {
 public:
  /** `name` names the folder; `access_log` turns on the service's request log. */
  explicit BenchService(const std::string& name, bool access_log = false);
  ~BenchService();
  BenchService(const BenchService&) = delete;
  BenchService& operator=(const BenchService&) = delete;

  app::Service& service() { return *service_; }
  httplib::Client& client() { return *client_; }
  const Owner& owner() const { return owner_; }
  int port() const { return port_; }
  /** The run's folder, for other files the benchmark keeps beside the service's. */
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
  std::unique_ptr<app::Service> service_;
  int port_;
  std::unique_ptr<httplib::Client> client_;
  Owner owner_;
};

}  // namespace mv::bench
