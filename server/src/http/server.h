// The listening socket. The only part of the service that knows the HTTP
// library: it turns its requests into HttpRequest for the Router, answers CORS,
// and enforces body limits and time-outs.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "http/router.h"

namespace mv::http {

struct HttpSettings {
  std::string bind = "127.0.0.1";
  int port = 0;  // 0: any free port
  std::vector<std::string> cors_origins;
  size_t max_body_bytes = size_t{1024} * 1024;
  int worker_threads = 16;
  bool access_log = false;
};

class HttpServer {
 public:
  HttpServer(Router& router, HttpSettings settings);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds the socket; returns the port (the chosen one when asked for 0).
  // Throws when the address cannot be bound.
  int bind();
  // Serves until stop(); call after bind().
  void run();
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace mv::http
