// How the service holds up against hostile and heavy connections: bodies over
// the limit in either transfer encoding, headers that never end, malformed
// requests, hundreds of slow sockets beside clients that sell, a full worker
// pool and a full connection table. Raw sockets write exactly the bytes a
// hostile client would.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <thread>

#include "http/reply.h"
#include "http/router.h"
#include "http/server.h"
#include "test_support.h"

namespace mv::test {
namespace {

using Clock = std::chrono::steady_clock;

// One TCP connection written and read byte for byte.
class RawConnection {
 public:
  explicit RawConnection(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) closed_ = true;
    // A stalled send must fail the test, not hang it.
    timeval limit{10, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  }
  ~RawConnection() { ::close(fd_); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  // False once the service no longer takes bytes (closed, reset or stalled).
  bool send(std::string_view data) {
    while (!data.empty()) {
      ssize_t n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  }

  // Reads what arrives within `wait_ms`; true while the connection is open.
  bool read(int wait_ms) {
    pollfd p{fd_, POLLIN, 0};
    char buf[65536];
    while (!closed_ && ::poll(&p, 1, wait_ms) > 0) {
      ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) {
        closed_ = true;
        break;
      }
      received_.append(buf, static_cast<size_t>(n));
      wait_ms = 0;
    }
    return !closed_;
  }

  // Waits up to `wait_ms` for the connection to be closed by the service.
  bool closed_within(int wait_ms) {
    auto until = Clock::now() + std::chrono::milliseconds(wait_ms);
    while (!closed_ && Clock::now() < until) read(100);
    return closed_;
  }

  // Waits up to `wait_ms` for one complete answer.
  bool answered_within(int wait_ms) {
    auto until = Clock::now() + std::chrono::milliseconds(wait_ms);
    while (!complete() && !closed_ && Clock::now() < until) read(50);
    return complete();
  }

  // Drops what was received, so that answer() reads the next answer.
  void forget() { received_.clear(); }

  // The first answer received: status 0 when there is none (yet).
  Reply answer() const {
    Reply r;
    size_t end = received_.find("\r\n\r\n");
    if (received_.compare(0, 9, "HTTP/1.1 ") != 0 || end == std::string::npos) return r;
    r.status = std::atoi(received_.c_str() + 9);
    size_t at = received_.find("\r\n") + 2;
    while (at < end) {
      size_t eol = received_.find("\r\n", at);
      std::string line = received_.substr(at, eol - at);
      size_t colon = line.find(':');
      if (colon != std::string::npos) {
        r.headers[line.substr(0, colon)] = line.substr(line.find_first_not_of(' ', colon + 1));
      }
      at = eol + 2;
    }
    size_t length = r.headers.count("Content-Length") ? std::stoul(r.headers["Content-Length"]) : 0;
    r.raw = received_.substr(end + 4, length);
    r.body = json::parse(r.raw, nullptr, false);
    return r;
  }

  bool complete() const {
    Reply r = answer();
    return r.status != 0 && (r.headers.count("Content-Length") == 0 ||
                             r.raw.size() == std::stoul(r.headers.at("Content-Length")));
  }

  bool closed() const { return closed_; }
  const std::string& received() const { return received_; }
  void close_now() {
    ::close(fd_);
    fd_ = -1;
    closed_ = true;
  }

 private:
  int fd_ = -1;
  bool closed_ = false;
  std::string received_;
};

// Resident memory of this process, which is also the service's.
long rss_kb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

std::string chunk(size_t size) {
  char head[32];
  std::snprintf(head, sizeof head, "%zx\r\n", size);
  return head + std::string(size, 'x') + "\r\n";
}

class ConnectionLimits : public ServiceTest {
 protected:
  // The request every check uses to see that the service still answers others.
  bool service_answers() { return api_->get("/api/v1/sales").status == 401; }
};

constexpr size_t kKB = 1024;
constexpr size_t kMB = kKB * kKB;

TEST_F(ConnectionLimits, HostileTransfersAreCutOffWithoutHoldingMemoryOrTheService) {
  enum class Body { kNone, kChunked, kRaw };
  struct Row {
    const char* name;
    std::string head;
    Body body;
    size_t body_bytes;
    int trickle_lines;  // header lines sent one a second after `head`
    int status;         // 0: closed without an answer
    const char* message;
    bool cut_off;  // closed before the client could send everything
  };
  const std::string login = "POST /api/v1/auth/login HTTP/1.1\r\nHost: x\r\n";
  const std::string too_large = "Request body is too large (the limit is 1024 KB).";
  const std::string unhandled = "The request could not be handled.";
  const std::vector<Row> rows = {
      {"50 MB chunked", login + "Transfer-Encoding: chunked\r\n\r\n", Body::kChunked, 50 * kMB, 0,
       400, too_large.c_str(), true},
      {"50 MB declared", login + "Content-Length: " + std::to_string(50 * kMB) + "\r\n\r\n",
       Body::kRaw, 50 * kMB, 0, 400, too_large.c_str(), true},
      // Small enough to be read and dropped: a client that writes before it
      // reads still gets the answer.
      {"2 MB declared", login + "Content-Length: " + std::to_string(2 * kMB) + "\r\n\r\n",
       Body::kRaw, 2 * kMB, 0, 400, too_large.c_str(), false},
      {"2 MB chunked", login + "Transfer-Encoding: chunked\r\n\r\n", Body::kChunked, 2 * kMB, 0,
       400, too_large.c_str(), false},
      {"header lines trickling past the deadline", "GET /api/v1/sales HTTP/1.1\r\n", Body::kNone, 0,
       30, 0, "", true},
      {"garbage request line", "\x16\x03\x01\x02 hello\r\n\r\n", Body::kNone, 0, 0, 400,
       unhandled.c_str(), false},
      {"unknown method", "BREW /api/v1/sales HTTP/1.1\r\nHost: x\r\n\r\n", Body::kNone, 0, 0, 400,
       unhandled.c_str(), false},
      {"bad chunk size", login + "Transfer-Encoding: chunked\r\n\r\nzz\r\n{}\r\n0\r\n\r\n",
       Body::kNone, 0, 0, 400, unhandled.c_str(), false},
      {"length and chunked together",
       login + "Content-Length: 2\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n",
       Body::kNone, 0, 0, 400, unhandled.c_str(), false},
      {"64 KB of header", login + "X-Filler: " + std::string(64 * kKB, 'a') + "\r\n\r\n",
       Body::kNone, 0, 0, 400, unhandled.c_str(), false},
  };

  long rss_before = rss_kb();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RawConnection conn(port_);
    bool took_all = conn.send(row.head);
    size_t sent = 0;
    const std::string piece =
        row.body == Body::kChunked ? chunk(64 * kKB) : std::string(64 * kKB, 'x');
    while (took_all && sent < row.body_bytes) {
      took_all = conn.send(piece);
      if (took_all) sent += 64 * kKB;
      conn.read(0);
    }
    if (took_all && row.body == Body::kChunked) took_all = conn.send("0\r\n\r\n");
    for (int i = 0; took_all && i < row.trickle_lines; ++i) {
      took_all = conn.read(1000) && conn.send("X-Line-" + std::to_string(i) + ": 1\r\n");
    }
    EXPECT_TRUE(conn.closed_within(30000));
    EXPECT_EQ(!took_all, row.cut_off) << sent / kMB << " MB sent";

    Reply r = conn.answer();
    EXPECT_EQ(r.status, row.status) << r.raw;
    if (row.status != 0) {
      EXPECT_EQ(r.body["statusCode"], row.status) << r.raw;
      EXPECT_EQ(r.body["message"], row.message) << r.raw;
      EXPECT_EQ(r.headers["Connection"], "close");
    }
    EXPECT_TRUE(service_answers());
  }
  // 100 MB went by; the service kept at most its limit of them at a time.
  EXPECT_LT(rss_kb() - rss_before, 32 * 1024L);
}

TEST_F(ConnectionLimits, AnIdleKeptAliveConnectionIsClosedAfterAFewSeconds) {
  RawConnection conn(port_);
  ASSERT_TRUE(conn.send("GET /api/v1/sales HTTP/1.1\r\nHost: x\r\n\r\n"));
  ASSERT_TRUE(conn.answered_within(30000));
  EXPECT_EQ(conn.answer().status, 401);
  EXPECT_EQ(conn.answer().headers["Connection"], "keep-alive");
  EXPECT_TRUE(conn.closed_within(30000));
}

TEST_F(ConnectionLimits, ABodyAnnouncedWithExpectContinueIsAskedForAndRead) {
  RawConnection conn(port_);
  ASSERT_TRUE(
      conn.send("POST /api/v1/auth/login HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\n"
                "Content-Type: application/json\r\nContent-Length: 2\r\n\r\n"));
  ASSERT_TRUE(conn.answered_within(30000));
  EXPECT_EQ(conn.answer().status, 100);
  ASSERT_TRUE(conn.send("{}"));
  const std::string interim = "HTTP/1.1 100 Continue\r\n\r\n";
  for (int i = 0; i < 300 && conn.received().find("\r\n\r\n", interim.size()) == std::string::npos;
       ++i) {
    conn.read(100);
  }
  // The login's own refusal of an empty body: the body was read.
  EXPECT_EQ(conn.received().rfind(interim + "HTTP/1.1 400 ", 0), 0u) << conn.received();
}

// Raw sockets that each send a header line every two seconds, reconnecting
// when the service closes them, so that `count` stay open all the time.
class Tricklers {
 public:
  Tricklers(int port, int count) : port_(port), count_(count) {
    thread_ = std::thread([this] { run(); });
  }
  ~Tricklers() {
    stop_ = true;
    thread_.join();
  }
  Tricklers(const Tricklers&) = delete;
  Tricklers& operator=(const Tricklers&) = delete;
  int reconnects() const { return reconnects_; }

 private:
  void run() {
    std::vector<std::unique_ptr<RawConnection>> conns;
    auto open = [&] {
      auto c = std::make_unique<RawConnection>(port_);
      c->send("POST /api/v1/sales HTTP/1.1\r\nHost: x\r\n");
      return c;
    };
    conns.reserve(static_cast<size_t>(count_));
    for (int i = 0; i < count_; ++i) conns.push_back(open());
    for (int round = 0; !stop_; ++round) {
      for (auto& c : conns) {
        if (!c->read(0) || !c->send("X-Slow-" + std::to_string(round) + ": 1\r\n")) {
          c = open();
          ++reconnects_;
        }
      }
      for (int i = 0; i < 20 && !stop_; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }

  int port_;
  int count_;
  std::atomic<bool> stop_{false};
  std::atomic<int> reconnects_{0};
  std::thread thread_;
};

TEST_F(ConnectionLimits, TwoHundredSlowConnectionsDoNotHoldBackTwentyClientsSelling) {
  Registered biz = register_business("load");
  std::string token = biz.owner.access;
  Reply item = api_->post("/api/v1/inventory",
                          {{"name", "Sachet water"},
                           {"branchId", biz.first_branch_id},
                           {"totalQuantity", 1000000},
                           {"quantityInPiece", 1000000},
                           {"sellingPricePerPiece", 20}},
                          token);
  ASSERT_EQ(item.status, 201) << item.raw;
  std::string item_id = item.body["data"].value("_id", "");
  json sale = cash_sale(biz.first_branch_id, json::array({{{"itemId", item_id},
                                                           {"quantity", 1},
                                                           {"packageType", "piece"},
                                                           {"sellingPrice", 20},
                                                           {"discount", 0}}}));

  Tricklers slow(port_, 200);
  constexpr int kClients = 20;
  std::atomic<bool> stop{false};
  std::atomic<int> acknowledged{0};
  std::atomic<int> unanswered{0};
  std::atomic<int> refused{0};
  std::vector<double> slowest(kClients, 0);
  std::vector<std::thread> clients;
  clients.reserve(kClients);
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      httplib::Client cli("127.0.0.1", port_);
      cli.set_keep_alive(true);
      // A till gives up on an answer after ten seconds: a sale that waits
      // behind slow connections (tens of seconds before) counts as unanswered.
      cli.set_read_timeout(10, 0);
      for (int i = 0; !stop; ++i) {
        httplib::Headers headers = {
            {"Authorization", "Bearer " + token},
            {"Idempotency-Key", "load-" + std::to_string(c) + "-" + std::to_string(i)}};
        auto t0 = Clock::now();
        auto r = cli.Post("/api/v1/sales", headers, sale.dump(), "application/json");
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        slowest[static_cast<size_t>(c)] = std::max(slowest[static_cast<size_t>(c)], ms);
        if (!r) {
          ++unanswered;
        } else if (r->status == 201) {
          ++acknowledged;
        } else {
          ++refused;
        }
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::seconds(20));
  stop = true;
  for (auto& t : clients) t.join();
  double max_ms = *std::max_element(slowest.begin(), slowest.end());
  std::printf(
      "[ figures  ] %d sales in 20 s by %d clients beside 200 slow connections "
      "(%d reconnected); slowest answer %.1f ms\n",
      acknowledged.load(), kClients, slow.reconnects(), max_ms);

  EXPECT_EQ(unanswered, 0);
  EXPECT_EQ(refused, 0);
  EXPECT_GT(acknowledged, kClients);
  Reply list = api_->get("/api/v1/sales?limit=1", token);
  EXPECT_EQ(list.body["meta"]["total"], acknowledged.load());
  Reply after = api_->get("/api/v1/inventory/" + item_id + "/details", token);
  EXPECT_EQ(after.body["data"]["totalQuantity"], 1000000 - acknowledged.load());
}

// A server of its own over the test service's store, with routes that hold a
// worker until the test lets it go.
class OwnServer : public ServiceTest {
 protected:
  void start(http::HttpSettings settings) {
    router_ = std::make_unique<http::Router>(http::Services{service_->store(), service_->deps()});
    router_->add("GET", "/hold", domain::Rule::open(), [this](http::RequestContext&) {
      std::unique_lock lock(mutex_);
      ++holding_;
      changed_.notify_all();
      changed_.wait(lock, [this] { return released_; });
      return http::ok("held");
    });
    router_->add("GET", "/count", domain::Rule::open(), [this](http::RequestContext&) {
      std::lock_guard lock(mutex_);
      return http::ok(++counted_);
    });
    router_->add("GET", "/echo/:word", domain::Rule::open(), [](http::RequestContext& ctx) {
      json query = json::object();
      for (const auto& [k, v] : ctx.request().query) query[k] = v;
      return http::ok({{"word", ctx.param("word")}, {"query", query}});
    });
    settings.port = 0;
    server_ = std::make_unique<http::HttpServer>(*router_, settings);
    own_port_ = server_->bind();
    thread_ = std::thread([this] { server_->run(); });
  }

  void TearDown() override {
    release();
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
    ServiceTest::TearDown();
  }

  void wait_holding(int n) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return holding_ >= n; });
  }
  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

  Reply get(const std::string& path) { return Client(own_port_).get("/api/v1" + path); }

  std::unique_ptr<http::Router> router_;
  std::unique_ptr<http::HttpServer> server_;
  std::thread thread_;
  int own_port_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  int holding_ = 0;
  int counted_ = 0;
  bool released_ = false;
};

TEST_F(OwnServer, WhenEveryWorkerIsBusyAndTheQueueFullMoreRequestsAre503AtOnce) {
  http::HttpSettings s;
  s.worker_threads = 1;
  s.max_queued_requests = 2;
  start(s);
  std::thread first([&] { EXPECT_EQ(get("/hold").status, 200); });
  wait_holding(1);

  // Five more: two wait in the queue, three are turned away while the worker
  // is still held, which is what "at once" means here.
  std::mutex m;
  std::condition_variable cv;
  std::vector<Reply> answers;
  std::vector<std::thread> more;
  more.reserve(5);
  for (int i = 0; i < 5; ++i) {
    more.emplace_back([&] {
      Reply r = get("/hold");
      std::lock_guard lock(m);
      answers.push_back(r);
      cv.notify_all();
    });
  }
  {
    std::unique_lock lock(m);
    // Not a time limit: only keeps a server that queues everything from hanging the test.
    EXPECT_TRUE(cv.wait_for(lock, std::chrono::seconds(60), [&] { return answers.size() >= 3; }));
    for (Reply r : answers) {
      EXPECT_EQ(r.status, 503);
      EXPECT_EQ(r.headers["Retry-After"], "1");
      EXPECT_EQ(r.body["message"], "The service is busy. Please try again in a moment.");
    }
  }
  release();
  first.join();
  for (auto& t : more) t.join();
  int served = 0;
  for (const Reply& r : answers) served += r.status == 200;
  EXPECT_EQ(served, 2);
}

TEST_F(OwnServer, ARequestWhoseClientHasGoneIsNotRun) {
  http::HttpSettings s;
  s.worker_threads = 1;
  s.max_queued_requests = 1;
  // One I/O thread reads `gone`'s request, already in its socket, before it
  // accepts the probes below.
  s.io_threads = 1;
  start(s);
  std::thread first([&] { get("/hold"); });
  wait_holding(1);

  RawConnection gone(own_port_);
  ASSERT_TRUE(gone.send("GET /api/v1/count HTTP/1.1\r\nHost: x\r\n\r\n"));
  // Once a probe is turned away, the queue's one place is taken by `gone`.
  EXPECT_EQ(get("/count").status, 503);
  gone.close_now();
  release();
  first.join();
  // One worker takes the queue in order, so `gone` was dealt with first. Until
  // the worker has taken `gone` off the queue, a probe finds it full and is
  // turned away unrun; a busy machine can take a moment to get there.
  Reply r = get("/count");
  for (int i = 0; i < 100 && r.status == 503; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    r = get("/count");
  }
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body["data"], 1);
}

TEST_F(OwnServer, ConnectionsBeyondTheCapAreTurnedAwayUntilOneCloses) {
  http::HttpSettings s;
  s.max_connections = 3;
  start(s);
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 3; ++i) {
    held.push_back(std::make_unique<RawConnection>(own_port_));
    ASSERT_TRUE(held.back()->send("GET /api/v1/count HTTP/1.1\r\nHost: x\r\n\r\n"));
    ASSERT_TRUE(held.back()->answered_within(30000));
  }
  RawConnection extra(own_port_);
  EXPECT_TRUE(extra.closed_within(30000));
  EXPECT_EQ(extra.answer().status, 503);

  held.pop_back();
  Reply r;
  for (int i = 0; i < 100 && r.status != 200; ++i) {
    r = get("/count");
    if (r.status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(r.status, 200);
}

TEST_F(OwnServer, PathAndQueryArriveDecoded) {
  start({});
  // Raw bytes: an HTTP client library would encode the '+' itself. Only the
  // decoded path names the route.
  RawConnection conn(own_port_);
  ASSERT_TRUE(conn.send(
      "GET /api/v1/ech%6F/item-1?q=rice+and%20beans&amp%26=a%3Db&empty=&bare&=skipped&bad=%zz "
      "HTTP/1.1\r\nHost: x\r\n\r\n"));
  ASSERT_TRUE(conn.answered_within(30000));
  Reply r = conn.answer();
  ASSERT_EQ(r.status, 200) << r.raw;
  EXPECT_EQ(r.body["data"]["word"], "item-1");
  EXPECT_EQ(
      r.body["data"]["query"],
      (json{
          {"q", "rice and beans"}, {"amp&", "a=b"}, {"empty", ""}, {"bare", ""}, {"bad", "%zz"}}));
}

// A kept-alive connection carries nothing of one request into the next: a
// request without a query must not be answered with the last one's filters.
TEST_F(OwnServer, EachRequestOnAKeptAliveConnectionHasOnlyItsOwnQuery) {
  start({});
  RawConnection conn(own_port_);
  struct Row {
    std::string target;
    json query;
  };
  for (const Row& row :
       std::vector<Row>{{"/api/v1/echo/a?startDate=2099-01-01", {{"startDate", "2099-01-01"}}},
                        {"/api/v1/echo/a", json::object()},
                        {"/api/v1/echo/a?search=rice", {{"search", "rice"}}},
                        {"/api/v1/echo/a?", json::object()},
                        {"/api/v1/echo/a", json::object()}}) {
    SCOPED_TRACE(row.target);
    conn.forget();
    ASSERT_TRUE(conn.send("GET " + row.target + " HTTP/1.1\r\nHost: x\r\n\r\n"));
    ASSERT_TRUE(conn.answered_within(30000));
    Reply r = conn.answer();
    ASSERT_EQ(r.status, 200) << r.raw;
    EXPECT_EQ(r.body["data"]["query"], row.query);
  }
}

}  // namespace
}  // namespace mv::test
