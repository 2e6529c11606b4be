#include "http/server.h"

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/status.hpp>
#include <boost/beast/http/string_body.hpp>
#include <condition_variable>
#include <deque>
#include <functional>
#include <iostream>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "http/reply.h"

namespace mv::http {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
using tcp = asio::ip::tcp;
using SteadyClock = std::chrono::steady_clock;

// A refused body is answered at once. Whatever the client still sends, up to
// this much and for this long, is read and dropped: a client that writes its
// whole body before reading then sees the answer instead of a reset.
constexpr size_t kLingerBytes = size_t{16} << 20;
constexpr auto kLingerTime = std::chrono::seconds(5);
constexpr size_t kDiscardChunk = size_t{64} << 10;

constexpr const char* kBusy = "The service is busy. Please try again in a moment.";
constexpr const char* kUnhandled = "The request could not be handled.";
constexpr const char* kFailed = "Something went wrong on the server. Please try again.";

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// %XX sequences; a '%' not followed by two hex digits stays as it is.
std::string decode_url(std::string_view s, bool plus_is_space) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '%' && i + 2 < s.size()) {
      int hi = hex_digit(s[i + 1]);
      int lo = hex_digit(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += plus_is_space && c == '+' ? ' ' : c;
  }
  return out;
}

// `a=1&b=x+y&c` → {a: "1", b: "x y", c: ""}; pairs with an empty name are dropped.
void parse_query(std::string_view text, std::multimap<std::string, std::string>& out) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('&', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view pair = text.substr(start, end - start);
    size_t eq = pair.find('=');
    std::string name = decode_url(pair.substr(0, eq), true);
    if (!name.empty()) {
      std::string value = eq == std::string_view::npos ? "" : decode_url(pair.substr(eq + 1), true);
      out.emplace(std::move(name), std::move(value));
    }
    start = end + 1;
  }
}

std::string text(beast::string_view s) { return {s.data(), s.size()}; }

bool known_method(const std::string& m) {
  return m == "GET" || m == "HEAD" || m == "POST" || m == "PUT" || m == "PATCH" || m == "DELETE" ||
         m == "OPTIONS";
}

// Errors of the request's own syntax (as opposed to the connection's).
bool malformed(const beast::error_code& ec) {
  static const auto& category = bhttp::make_error_code(bhttp::error::bad_method).category();
  return ec.category() == category && ec != bhttp::error::end_of_stream &&
         ec != bhttp::error::partial_message;
}

// Complete requests wait here for one of a fixed number of threads. At most
// `max_queued` wait: a submission beyond that is refused at once.
class WorkerPool {
 public:
  WorkerPool(int threads, size_t max_queued)
      : threads_(static_cast<size_t>(std::max(threads, 1))), max_queued_(max_queued) {
    for (size_t i = 0; i < threads_; ++i) workers_.emplace_back([this] { work(); });
  }
  ~WorkerPool() { stop(); }
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  bool try_submit(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_ || busy_ + queue_.size() >= threads_ + max_queued_) return false;
      queue_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
  }

  // Lets the running jobs finish and drops the waiting ones.
  void stop() {
    std::deque<std::function<void()>> dropped;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      dropped.swap(queue_);
    }
    wake_.notify_all();
    for (auto& t : workers_) {
      if (t.joinable()) t.join();
    }
  }

 private:
  void work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      std::function<void()> job = std::move(queue_.front());
      queue_.pop_front();
      ++busy_;
      lock.unlock();
      job();
      job = nullptr;  // what it holds goes before the next wait
      lock.lock();
      --busy_;
    }
  }

  const size_t threads_;
  const size_t max_queued_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  size_t busy_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

class Session;

// Everything the connections share. Member order matters: the io_context
// outlives the acceptor and the pool, and destroying it destroys the
// sessions still waiting in it, which count themselves out of
// `open_connections`.
struct Core {
  Router& router;
  const HttpSettings settings;
  std::atomic<int> open_connections{0};
  asio::io_context ioc;
  tcp::acceptor acceptor{ioc};
  asio::steady_timer accept_retry{ioc};
  WorkerPool pool;

  Core(Router& r, HttpSettings s)
      : router(r),
        settings(std::move(s)),
        ioc(std::max(settings.io_threads, 1)),
        pool(settings.worker_threads, settings.max_queued_requests) {}

  bool allowed_origin(const std::string& origin) const {
    const auto& list = settings.cors_origins;
    return !origin.empty() && std::find(list.begin(), list.end(), origin) != list.end();
  }

  void accept();
  void refuse_connection(tcp::socket socket);
};

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(Core& core, tcp::socket socket) : core_(core), stream_(std::move(socket)) {
    ++core_.open_connections;
  }
  ~Session() { --core_.open_connections; }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void start() {
    asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->read_header(); });
  }

 private:
  void read_header() {
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(core_.settings.max_header_bytes));
    // The route is not known yet, so the header may declare the longest body
    // any route takes; on_header holds it to its own route's limit.
    parser_->body_limit(static_cast<std::uint64_t>(
        std::max(core_.settings.max_body_bytes, core_.router.largest_raw_body())));
    raw_.reset();
    method_.clear();
    path_.clear();
    query_.clear();
    origin_.clear();
    stream_.expires_after(core_.settings.header_timeout);
    bhttp::async_read_header(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, size_t) { self->on_header(ec); });
  }

  // Between requests on a kept-alive connection: the next request's header
  // deadline starts with its first byte.
  void wait_for_next() {
    if (buffer_.size() > 0) return read_header();
    stream_.expires_after(core_.settings.idle_timeout);
    stream_.async_read_some(buffer_.prepare(4096),
                            [self = shared_from_this()](beast::error_code ec, size_t n) {
                              if (ec) return self->close();
                              self->buffer_.commit(n);
                              self->read_header();
                            });
  }

  void on_header(beast::error_code ec) {
    started_ = SteadyClock::now();
    // What the parser has read even when it stopped early, so that a refusal
    // still carries CORS and names the request in the log.
    const auto& req = parser_->get();
    method_ = text(req.method_string());
    std::string target = text(req.target());
    size_t q = target.find('?');
    path_ = decode_url(std::string_view(target).substr(0, q), false);
    if (q != std::string::npos) query_ = target.substr(q + 1);
    std::string origin = text(req[bhttp::field::origin]);
    if (core_.allowed_origin(origin)) origin_ = origin;
    raw_ = core_.router.raw_body(method_, path_);

    if (ec == bhttp::error::body_limit) return refuse_too_large();  // declared Content-Length
    if (malformed(ec)) return refuse(400, kUnhandled);
    if (ec) return close();  // deadline, end of stream, reset: nobody to answer
    if (!known_method(method_) || target.empty() || target[0] != '/') {
      return refuse(400, kUnhandled);
    }
    const size_t limit = raw_ ? raw_->max_bytes : core_.settings.max_body_bytes;
    if (auto declared = parser_->content_length(); declared && *declared > limit) {
      return refuse_too_large();
    }
    parser_->body_limit(static_cast<std::uint64_t>(limit));  // counts chunks as they come
    keep_alive_ = req.keep_alive();
    if (parser_->is_done()) return on_request();
    if (beast::iequals(req[bhttp::field::expect], "100-continue")) {
      out_ = "HTTP/1.1 100 Continue\r\n\r\n";
      stream_.expires_after(core_.settings.write_timeout);
      asio::async_write(stream_, asio::buffer(out_),
                        [self = shared_from_this()](beast::error_code wec, size_t) {
                          if (wec) return self->close();
                          self->read_body();
                        });
      return;
    }
    read_body();
  }

  void read_body() {
    stream_.expires_after(core_.settings.body_timeout);
    bhttp::async_read(stream_, buffer_, *parser_,
                      [self = shared_from_this()](beast::error_code ec, size_t) {
                        if (ec == bhttp::error::body_limit) return self->refuse_too_large();
                        if (malformed(ec)) return self->refuse(400, kUnhandled);
                        if (ec) return self->close();
                        self->on_request();
                      });
  }

  void on_request() {
    auto& req = parser_->get();
    HttpRequest in;
    // HEAD is answered as GET without the body.
    in.method = method_ == "HEAD" ? "GET" : method_;
    in.path = path_;
    in.body = std::move(req.body());
    beast::error_code ec;
    auto remote = stream_.socket().remote_endpoint(ec);
    if (!ec) in.remote_addr = remote.address().to_string();
    for (const auto& field : req) {
      std::string name = text(field.name_string());
      std::transform(name.begin(), name.end(), name.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      in.headers.emplace(std::move(name), text(field.value()));
    }
    parse_query(query_, in.query);
    parser_.reset();

    if (method_ == "OPTIONS") return preflight();
    stream_.expires_never();
    auto job = [self = shared_from_this(), in = std::move(in)] { self->work(in); };
    if (!core_.pool.try_submit(std::move(job))) {
      answer(error_reply(503, kBusy), {{"Retry-After", "1"}});
    }
  }

  void preflight() {
    if (origin_.empty()) return answer(error_reply(403, "This origin may not call the service."));
    HttpResponse out;
    out.status = 204;
    answer(out, {{"Access-Control-Allow-Methods", "GET, POST, PUT, PATCH, DELETE, OPTIONS"},
                 {"Access-Control-Allow-Headers", "Authorization, Content-Type, Idempotency-Key"},
                 {"Access-Control-Max-Age", "600"}});
  }

  // On a worker thread; the connection's own executor is idle meanwhile.
  void work(const HttpRequest& in) {
    auto self = shared_from_this();
    if (client_gone()) {
      asio::post(stream_.get_executor(), [self] { self->close(); });
      return;
    }
    HttpResponse out;
    try {
      out = core_.router.dispatch(in);
    } catch (...) {
      // Never lets exception text reach the client.
      std::cerr << "[service] " << method_ << " " << path_ << " failed unexpectedly" << std::endl;
      out = error_reply(500, kFailed);
    }
    asio::post(stream_.get_executor(), [self, out = std::move(out)] { self->answer(out); });
  }

  // A client that has closed its side (given up waiting, or gone) gets no
  // work done for it: the answer could not reach it.
  bool client_gone() {
    pollfd p{};
    p.fd = stream_.socket().native_handle();
    p.events = POLLRDHUP;
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
  }

  void refuse_too_large() {
    if (raw_) return refuse(413, raw_->too_large);
    refuse(400, "Request body is too large (the limit is " +
                    std::to_string(core_.settings.max_body_bytes / 1024) + " KB).");
  }

  // Answers and closes; the rest of the request is not read.
  void refuse(int status, const std::string& message) {
    keep_alive_ = false;
    linger_ = true;
    parser_.reset();
    answer(error_reply(status, message));
  }

  void answer(const HttpResponse& out,
              std::initializer_list<std::pair<const char*, const char*>> extra = {}) {
    bool with_body = out.status != 204 && out.status != 304;
    std::string reason = text(bhttp::obsolete_reason(bhttp::int_to_status(out.status)));
    out_.clear();
    out_ += "HTTP/1.1 " + std::to_string(out.status) + " " + reason + "\r\n";
    if (with_body) {
      out_ += "Content-Type: " + out.content_type + "\r\n";
      out_ += "Content-Length: " + std::to_string(out.body.size()) + "\r\n";
    }
    if (!origin_.empty())
      out_ += "Access-Control-Allow-Origin: " + origin_ + "\r\nVary: Origin\r\n";
    for (const auto& [name, value] : out.headers) {
      out_ += name;
      out_ += ": ";
      out_ += value;
      out_ += "\r\n";
    }
    for (const auto& [name, value] : extra) {
      out_ += name;
      out_ += ": ";
      out_ += value;
      out_ += "\r\n";
    }
    if (keep_alive_) {
      out_ += "Connection: keep-alive\r\nKeep-Alive: timeout=" +
              std::to_string(
                  std::chrono::duration_cast<std::chrono::seconds>(core_.settings.idle_timeout)
                      .count()) +
              "\r\n\r\n";
    } else {
      out_ += "Connection: close\r\n\r\n";
    }
    if (with_body && method_ != "HEAD") out_ += out.body;

    if (core_.settings.access_log && !method_.empty()) {
      double ms = std::chrono::duration<double, std::milli>(SteadyClock::now() - started_).count();
      // Method, path and status only: never headers, bodies or query strings.
      std::cerr << method_ << " " << path_ << " " << out.status << " " << ms << "ms" << std::endl;
    }

    stream_.expires_after(core_.settings.write_timeout);
    asio::async_write(stream_, asio::buffer(out_),
                      [self = shared_from_this()](beast::error_code ec, size_t) {
                        if (ec) return self->close();
                        if (self->linger_) return self->linger();
                        if (self->keep_alive_) return self->wait_for_next();
                        self->close();
                      });
  }

  void linger() {
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    buffer_.consume(buffer_.size());
    discard_ = std::make_unique<char[]>(kDiscardChunk);
    stream_.expires_after(kLingerTime);
    discard();
  }

  void discard() {
    stream_.async_read_some(asio::buffer(discard_.get(), kDiscardChunk),
                            [self = shared_from_this()](beast::error_code ec, size_t n) {
                              self->discarded_ += n;
                              if (ec || self->discarded_ >= kLingerBytes) return self->close();
                              self->discard();
                            });
  }

  void close() {
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
    stream_.close();
  }

  Core& core_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<bhttp::request_parser<bhttp::string_body>> parser_;
  std::string out_;
  // The request being served: for the answer, the log and the worker.
  std::string method_;
  std::string path_;
  std::string query_;
  std::string origin_;          // the request's Origin when it is allowed
  std::optional<RawBody> raw_;  // the request's route takes a raw body
  SteadyClock::time_point started_;
  bool keep_alive_ = false;
  bool linger_ = false;
  std::unique_ptr<char[]> discard_;
  size_t discarded_ = 0;
};

void Core::accept() {
  acceptor.async_accept(asio::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
    if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;
    if (ec) {
      // Out of descriptors and the like: try again shortly instead of spinning.
      accept_retry.expires_after(std::chrono::milliseconds(100));
      accept_retry.async_wait([this](beast::error_code wec) {
        if (!wec) accept();
      });
      return;
    }
    if (open_connections.load() >= settings.max_connections) {
      refuse_connection(std::move(socket));
    } else {
      // Small JSON answers on kept-alive connections would otherwise wait for
      // the client's delayed ACK (about 40 ms per request).
      socket.set_option(tcp::no_delay(true), ec);
      std::make_shared<Session>(*this, std::move(socket))->start();
    }
    accept();
  });
}

// Beyond the connection cap: a short 503 if the socket takes it at once, then
// the connection is closed without reading anything.
void Core::refuse_connection(tcp::socket socket) {
  static const std::string answer = [] {
    std::string body = error_reply(503, kBusy).body;
    return "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\n"
           "Content-Length: " +
           std::to_string(body.size()) + "\r\nRetry-After: 1\r\nConnection: close\r\n\r\n" + body;
  }();
  beast::error_code ec;
  socket.non_blocking(true, ec);
  socket.write_some(asio::buffer(answer), ec);
  socket.shutdown(tcp::socket::shutdown_send, ec);
  socket.close(ec);
}

}  // namespace

struct HttpServer::Impl {
  Core core;
  std::once_flag accepting;
  Impl(Router& r, HttpSettings s) : core(r, std::move(s)) {}
};

HttpServer::HttpServer(Router& router, HttpSettings settings)
    : impl_(std::make_unique<Impl>(router, std::move(settings))) {}

HttpServer::~HttpServer() { stop(); }

int HttpServer::bind() {
  Core& c = impl_->core;
  const auto& s = c.settings;
  beast::error_code ec;
  tcp::resolver resolver(c.ioc);
  auto found = resolver.resolve(s.bind, std::to_string(s.port), tcp::resolver::passive, ec);
  if (ec || found.empty()) throw std::runtime_error("cannot bind " + s.bind);
  tcp::endpoint at = found.begin()->endpoint();
  c.acceptor.open(at.protocol(), ec);
  if (!ec) c.acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
  if (!ec) c.acceptor.bind(at, ec);
  if (!ec) c.acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    beast::error_code ignored;
    c.acceptor.close(ignored);
    if (s.port == 0) throw std::runtime_error("cannot bind " + s.bind);
    throw std::runtime_error("cannot listen on " + s.bind + ":" + std::to_string(s.port) +
                             " (is another service already using it?)");
  }
  return c.acceptor.local_endpoint().port();
}

void HttpServer::run() {
  Core& c = impl_->core;
  std::call_once(impl_->accepting, [&c] { c.accept(); });
  auto serve = [&c] {
    for (;;) {
      try {
        c.ioc.run();
        return;
      } catch (const std::exception& e) {
        std::cerr << "[service] connection handling failed: " << e.what() << std::endl;
      }
    }
  };
  std::vector<std::thread> more;
  for (int i = 1; i < c.settings.io_threads; ++i) more.emplace_back(serve);
  serve();
  for (auto& t : more) t.join();
  // Nothing runs the connections any more: finish the work in hand, stop
  // listening. Connections still open are closed when the server is destroyed.
  c.pool.stop();
  beast::error_code ec;
  c.acceptor.close(ec);
}

void HttpServer::stop() { impl_->core.ioc.stop(); }

}  // namespace mv::http
