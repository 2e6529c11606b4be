// The listening socket. The only part of the service that knows the HTTP
// library: it reads requests into HttpRequest for the Router, answers CORS,
// and holds every connection to its limits (see server/README.md, Limits).
//
// Sockets are served asynchronously by a few I/O threads, so a slow or idle
// client costs a socket and a timer, never a worker. Only a complete request
// goes to the fixed pool of workers that run the Router; when every worker is
// busy and the queue in front of them is full, the request is answered 503 at
// once instead of waiting.
#pragma once

#include <chrono>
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
  // One limit for every transfer encoding, enforced while reading: a longer
  // body is refused with 400 and never held in memory.
  size_t max_body_bytes = size_t{1024} * 1024;
  size_t max_header_bytes = size_t{16} * 1024;  // request line and header fields together
  int worker_threads = 16;                      // run the Router
  size_t max_queued_requests = 64;              // complete requests waiting for a worker; more: 503
  int io_threads = 2;                           // read and write sockets
  int max_connections = 512;                    // open at once; more are refused with 503
  // A request's header must be complete this long after its first byte (after
  // the connection opened, for the first request), and its body this long after.
  std::chrono::milliseconds header_timeout{10000};
  std::chrono::milliseconds body_timeout{20000};
  // A kept-alive connection with no new request after this is closed.
  std::chrono::milliseconds idle_timeout{5000};
  std::chrono::milliseconds write_timeout{10000};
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
  // Serves until stop(); call after bind(). A stop() that comes first makes
  // run() return at once.
  void run();
  // May be called from any thread, and more than once.
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace mv::http
