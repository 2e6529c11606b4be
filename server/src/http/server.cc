#include "http/server.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <stdexcept>
#include <thread>

#include "http/reply.h"

namespace mv::http {

struct HttpServer::Impl {
  Router& router;
  HttpSettings settings;
  httplib::Server server;
  std::atomic<bool> started{false};
  std::atomic<bool> finished{false};

  Impl(Router& r, HttpSettings s) : router(r), settings(std::move(s)) {}

  bool allowed_origin(const std::string& origin) const {
    const auto& list = settings.cors_origins;
    return !origin.empty() && std::find(list.begin(), list.end(), origin) != list.end();
  }

  void add_cors(const httplib::Request& req, httplib::Response& res) const {
    std::string origin = req.get_header_value("Origin");
    if (allowed_origin(origin) && !res.has_header("Access-Control-Allow-Origin")) {
      res.set_header("Access-Control-Allow-Origin", origin);
      res.set_header("Vary", "Origin");
    }
  }

  static void send(httplib::Response& res, const HttpResponse& out) {
    res.status = out.status;
    res.set_content(out.body, out.content_type.c_str());
  }

  void handle(const httplib::Request& req, httplib::Response& res) {
    auto started = std::chrono::steady_clock::now();
    HttpRequest in;
    in.method = req.method;
    in.path = req.path;
    in.body = req.body;
    in.remote_addr = req.remote_addr;
    for (const auto& [name, value] : req.headers) {
      std::string lower = name;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      in.headers.emplace(lower, value);
    }
    for (const auto& [name, value] : req.params) in.query.emplace(name, value);
    HttpResponse out = router.dispatch(in);
    send(res, out);
    if (settings.access_log) {
      auto ms = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::steady_clock::now() - started)
                    .count() /
                1000.0;
      // Method, path and status only: never headers, bodies or query strings.
      std::cerr << req.method << " " << req.path << " " << out.status << " " << ms << "ms"
                << std::endl;
    }
  }
};

HttpServer::HttpServer(Router& router, HttpSettings settings)
    : impl_(std::make_unique<Impl>(router, std::move(settings))) {
  auto& svr = impl_->server;
  Impl* impl = impl_.get();
  int threads = impl_->settings.worker_threads;
  svr.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  svr.set_payload_max_length(impl_->settings.max_body_bytes);
  svr.set_read_timeout(10, 0);
  svr.set_write_timeout(10, 0);
  svr.set_keep_alive_timeout(5);
  svr.set_keep_alive_max_count(1000);
  // Small JSON answers on kept-alive connections would otherwise wait for the
  // client's delayed ACK (about 40 ms per request).
  svr.set_tcp_nodelay(true);

  svr.set_pre_routing_handler([impl](const httplib::Request& req, httplib::Response& res) {
    impl->add_cors(req, res);
    if (req.method != "OPTIONS") return httplib::Server::HandlerResponse::Unhandled;
    // Preflight: only for the allowed origins.
    if (!impl->allowed_origin(req.get_header_value("Origin"))) {
      Impl::send(res, error_reply(403, "This origin may not call the service."));
      return httplib::Server::HandlerResponse::Handled;
    }
    res.status = 204;
    res.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, PATCH, DELETE, OPTIONS");
    res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type, Idempotency-Key");
    res.set_header("Access-Control-Max-Age", "600");
    return httplib::Server::HandlerResponse::Handled;
  });

  auto handler = [impl](const httplib::Request& req, httplib::Response& res) {
    impl->handle(req, res);
  };
  svr.Get(".*", handler);
  svr.Post(".*", handler);
  svr.Put(".*", handler);
  svr.Patch(".*", handler);
  svr.Delete(".*", handler);

  // Answers the library produces itself (body too large, bad request line)
  // get the same JSON shape as ours. An oversized body is a bad request.
  svr.set_error_handler(httplib::Server::HandlerWithResponse([impl](const httplib::Request& req,
                                                                    httplib::Response& res) {
    impl->add_cors(req, res);
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    HttpResponse out;
    if (res.status == 413) {
      out = error_reply(400, "Request body is too large (the limit is " +
                                 std::to_string(impl->settings.max_body_bytes / 1024) + " KB).");
    } else {
      out = error_reply(res.status, "The request could not be handled.");
    }
    Impl::send(res, out);
    return httplib::Server::HandlerResponse::Handled;
  }));

  // Never lets exception text reach the client.
  svr.set_exception_handler(
      [](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
        std::cerr << "[service] " << req.method << " " << req.path << " failed unexpectedly"
                  << std::endl;
        Impl::send(res, error_reply(500, "Something went wrong on the server. Please try again."));
      });
}

HttpServer::~HttpServer() { stop(); }

int HttpServer::bind() {
  auto& s = impl_->settings;
  int port = s.port;
  if (port == 0) {
    port = impl_->server.bind_to_any_port(s.bind);
    if (port < 0) throw std::runtime_error("cannot bind " + s.bind);
  } else if (!impl_->server.bind_to_port(s.bind, port)) {
    throw std::runtime_error("cannot listen on " + s.bind + ":" + std::to_string(port) +
                             " (is another service already using it?)");
  }
  // From here on run() is expected; stop() waits for it rather than miss it.
  impl_->started = true;
  return port;
}

void HttpServer::run() {
  impl_->server.listen_after_bind();
  impl_->finished = true;
}

void HttpServer::stop() {
  if (!impl_->started) return;
  // run() may not have reached its accept loop yet; a stop before that would
  // be lost and run() would never return.
  while (!impl_->finished && !impl_->server.is_running()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  impl_->server.stop();
}

}  // namespace mv::http
