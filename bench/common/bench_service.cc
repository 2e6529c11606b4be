/*
 * Brings up a service in a folder of its own, connects a client and signs up an owner, then takes
 * it all down again. Each member is built from the ones before it, from folder to service, port,
 * client and owner, so their order of declaration in the class matters.
 */
#include "bench_service.h"

#include <unistd.h>

#include <filesystem>

#include "app/allocator.h"

namespace mv::bench {
namespace {

std::unique_ptr<app::Service> start_service(const std::string& dir, bool access_log) {
  // The allocator as the server program sets it.
  app::keep_freed_memory_for_reuse();
  std::filesystem::create_directories(dir);
  app::Options options;
  options.data_dir = dir + "/service";
  // Port 0 lets the system pick a free one; start() returns the port to connect to.
  options.port = 0;
  options.cors_origins = {"mercavolt://app"};
  options.access_log = access_log;
  return std::make_unique<app::Service>(options);
}

std::unique_ptr<httplib::Client> kept_alive_client(int port) {
  auto client = std::make_unique<httplib::Client>("127.0.0.1", port);
  client->set_keep_alive(true);
  client->set_tcp_nodelay(true);
  return client;
}

}  // namespace

BenchService::BenchService(const std::string& name, bool access_log)
    : dir_((std::filesystem::temp_directory_path() /
            ("mv-" + name + "-bench-" + std::to_string(::getpid())))
               .string()),
      service_(start_service(dir_, access_log)),
      port_(service_->start()),
      client_(kept_alive_client(port_)),
      owner_(sign_up_owner(*client_, service_->outbox_dir())) {}

BenchService::~BenchService() {
  // The client goes first, so its kept-alive connection is closed before the service is waited
  // for. The folder goes last, and a failure to remove it is ignored.
  client_.reset();
  service_->stop();
  service_->wait();
  service_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

}  // namespace mv::bench
