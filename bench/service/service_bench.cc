// Throughput and latency of the business service on this machine, next to the
// raw rate of the same durable SQLite insert done directly. Prints figures;
// passes or fails nothing. Run through bench/service/run.sh.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "../common/bench_owner.h"
#include "../common/load.h"
#include "app/service.h"
#include "domain/crypto.h"
#include "engines.h"
#include "features/categories/category_repo.h"
#include "storage/sqlite/sqlite_db.h"
#include "storage/store.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

using mv::bench::Figures;

// Adapts the shared load driver, which takes a list of ports, to the single service measured here.
Figures load(int port, int clients, double seconds,
             const std::function<bool(httplib::Client&, int, int)>& request) {
  return mv::bench::load({port}, clients, seconds, request);
}

// The same row the service writes for a category, inserted directly with
// the same durability (WAL, synchronous=FULL, one transaction per row).
double raw_insert_rate(const std::string& dir, double seconds) {
  // The file lies under the same scratch directory as the service's data, so both rates are
  // measured on the same file system.
  mv::storage::sqlite::Db db(dir + "/raw.sqlite");
  db.exec(
      "CREATE TABLE IF NOT EXISTS categories (id TEXT PRIMARY KEY, business_id TEXT NOT NULL, "
      "name TEXT NOT NULL, description TEXT NOT NULL DEFAULT '', is_active INTEGER NOT NULL "
      "DEFAULT 1, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL)");
  // Keeping this index up to date is part of each insert's cost. It also requires every name to be
  // new, which the counter in "raw 0", "raw 1" provides.
  db.exec(
      "CREATE UNIQUE INDEX IF NOT EXISTS categories_name ON categories(business_id, name "
      "COLLATE NOCASE)");
  size_t n = 0;
  auto started = Clock::now();
  while (std::chrono::duration<double>(Clock::now() - started).count() < seconds) {
    // Each row gets its own transaction, so each pays for its own durable commit. Grouping rows
    // would raise the rate and spoil the comparison with single requests.
    db.exec("BEGIN IMMEDIATE");
    mv::storage::sqlite::Query(db,
                               "INSERT INTO categories(id, business_id, name, created_at, "
                               "updated_at) VALUES (?,?,?,?,?)")
        .bind(mv::domain::new_id())
        .bind("b")
        .bind("raw " + std::to_string(n))
        .bind(int64_t{1})
        .bind(int64_t{1})
        .run();
    db.exec("COMMIT");
    ++n;
  }
  // The time is checked only between transactions, so the last may run past the limit; dividing by
  // the time really elapsed, not by the requested seconds, allows for that.
  return static_cast<double>(n) / std::chrono::duration<double>(Clock::now() - started).count();
}

void print(const char* what, const Figures& f) {
  std::printf("  %-40s %9.1f req/s   p50 %7.2f ms   p95 %7.2f ms   (%zu requests)\n", what,
              f.per_second, f.p50_ms, f.p95_ms, f.count);
}

// Shows p99 and the maximum where print shows p95, so rare long waits under many clients are
// visible. A space stands in for the plural s to keep the columns aligned.
void print_tail(int clients, const Figures& f) {
  std::printf(
      "  %2d client%s %9.1f req/s   p50 %7.2f ms   p99 %7.2f ms   max %7.2f ms   (%zu sales, %zu "
      "failed)\n",
      clients, clients == 1 ? " " : "s", f.per_second, f.p50_ms, f.p99_ms, f.max_ms, f.count,
      f.failed);
}

// The phases share one service and its data, so their order counts: the page list is timed before
// the create phase adds categories, and the growing table comes last. The raw rate is needed by
// the ratios, which are therefore printed after it.
int run(int argc, char** argv) {
  double seconds = 5;
  int64_t max_records = 100000;
  std::string pg_server;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--seconds") seconds = std::stod(argv[i + 1]);
    if (a == "--max-records") max_records = std::stoll(argv[i + 1]);
    if (a == "--pg-server") pg_server = argv[i + 1];
  }
  // `--engines-only 1`: the storage-engine comparison alone.
  for (int i = 1; i + 1 < argc; i += 2) {
    // This is a second pass over the arguments, so --pg-server may stand before or after
    // --engines-only. Without a server the exception reaches main, which prints it and returns 1.
    if (std::string(argv[i]) == "--engines-only" && std::string(argv[i + 1]) == "1") {
      if (pg_server.empty()) throw std::runtime_error("--engines-only needs --pg-server");
      std::string dir =
          (std::filesystem::temp_directory_path() / ("mv-bench-" + std::to_string(::getpid())))
              .string();
      std::filesystem::create_directories(dir);
      mv::bench::compare_engines(pg_server, 20, seconds, dir);
      std::filesystem::remove_all(dir);
      return 0;
    }
  }
  int clients = 2;
  std::string dir =
      (std::filesystem::temp_directory_path() / ("mv-bench-" + std::to_string(::getpid())))
          .string();
  // The process id in the name keeps two benchmarks running at once out of each other's files.
  std::filesystem::create_directories(dir);

  mv::app::Options options;
  // The service creates its data below the scratch directory, and port 0 lets the system choose a
  // free port, which start returns.
  options.data_dir = dir + "/service";
  options.port = 0;
  options.cors_origins = {"mercavolt://app"};
  mv::app::Service service(options);
  int port = service.start();
  std::printf("Mercavolt service benchmark: %u cores, %d clients, %.0f s per phase\n",
              std::thread::hardware_concurrency(), clients, seconds);

  httplib::Client cli("127.0.0.1", port);
  mv::bench::Owner owner = mv::bench::sign_up_owner(cli, service.outbox_dir());
  const std::string& password = owner.password;
  std::string token = owner.token;
  std::string business = owner.business_id;
  httplib::Headers auth = {{"Authorization", "Bearer " + token}};

  // Tops the business up to the target and inserts nothing if it already has that many. Numbering
  // starts at the present count, so a later call does not repeat names: a fill to 1000 ends at
  // "Seeded 999", and the next begins at 1000 or higher.
  auto fill_to = [&](int64_t target) {
    int64_t have = 0;
    service.store().read([&](mv::storage::Tx& tx) {
      have = tx.get<mv::storage::CategoryRepo>().count(business, std::nullopt);
    });
    service.store().write([&](mv::storage::Tx& tx) {
      for (int64_t i = have; i < target; ++i) {
        mv::storage::CategoryRow c;
        c.id = mv::domain::new_id();
        c.business_id = business;
        c.name = "Seeded " + std::to_string(i);
        c.created_at = c.updated_at = 1;
        tx.get<mv::storage::CategoryRepo>().insert(c);
      }
    });
  };
  // Returns a request function for one page. The page number must be copied, since this parameter
  // is gone when the returned function runs; auth can be held by reference because it lives until
  // run returns.
  auto paged = [&](int64_t page) {
    return [&, page](httplib::Client& c, int, int) {
      std::string path = "/api/v1/categories/business?page=" + std::to_string(page) + "&limit=20";
      auto r = c.Get(path.c_str(), auth);
      return r && r->status == 200;
    };
  };

  std::printf("\nRequests (2 concurrent clients, kept-alive connections):\n");
  Figures login = load(port, clients, seconds, [&](httplib::Client& c, int, int) {
    json body = {{"email", "owner@bench.ng"}, {"password", password}};
    auto r = c.Post("/api/v1/auth/login", body.dump(), "application/json");
    return r && r->status == 200;
  });
  print("POST /auth/login (argon2id)", login);

  fill_to(1000);
  Figures list = load(port, clients, seconds, paged(1));
  print("GET /categories/business page of 20", list);

  // Concurrent clients share this counter, so it is atomic. Each request takes a number of its own
  // and thus a new category name.
  std::atomic<int> seq{0};
  Figures create = load(port, clients, seconds, [&](httplib::Client& c, int, int) {
    json body = {{"name", "Bench " + std::to_string(seq++)}};
    auto r = c.Post("/api/v1/categories/business", auth, body.dump(), "application/json");
    return r && r->status == 201;
  });
  print("POST /categories/business (durable)", create);

  // A one-line cash sale: stock, invoice number and the sale in one durable
  // transaction, each with its own Idempotency-Key as the checkout sends it.
  std::string branch = owner.session["data"]["user"]["business"]["branches"][0].value("_id", "");
  // The stock is set very high so that the sales phases do not use it up. All clients sell this
  // one item, so they compete for the same stock record.
  json item = mv::bench::post(cli, "/api/v1/inventory",
                              {{"name", "Sachet water"},
                               {"branchId", branch},
                               {"totalQuantity", 100000000},
                               {"quantityInPiece", 100000000},
                               {"sellingPricePerPiece", 20}},
                              token);
  json sale = mv::bench::cash_sale_body(branch, item["data"].value("_id", ""));
  std::string sale_body = sale.dump();
  std::printf("\nPOST /sales under concurrent clients (kept-alive connections):\n");
  std::vector<std::pair<int, Figures>> sales;
  // The client count is part of the key because client and request numbers start over in each
  // round: bench-1-0-0 and bench-20-0-0 are different sales.
  for (int n : {1, 20, 50}) {
    Figures f = load(port, n, seconds, [&](httplib::Client& c, int client, int i) {
      httplib::Headers h = auth;
      h.emplace("Idempotency-Key", "bench-" + std::to_string(n) + "-" + std::to_string(client) +
                                       "-" + std::to_string(i));
      auto r = c.Post("/api/v1/sales", h, sale_body, "application/json");
      return r && r->status == 201;
    });
    print_tail(n, f);
    // Kept until the raw insert rate is known, as the ratios further down need both.
    sales.emplace_back(n, f);
  }

  double raw = raw_insert_rate(dir, seconds);
  std::printf("\nReference, same machine, same run:\n");
  std::printf("  %-40s %9.1f inserts/s\n", "direct SQLite insert (WAL, FULL, 1/tx)", raw);
  // For example, 600 creates per second against 1000 raw inserts gives 0.60, which meets the goal.
  std::printf("  %-40s %9.2f  (service POST rate / raw insert rate)   goal: >= 0.5\n", "ratio",
              create.per_second / raw);
  for (const auto& [n, f] : sales) {
    std::string what = "POST /sales, " + std::to_string(n) + " client" + (n == 1 ? "" : "s");
    std::printf("  %-40s %9.2f  (sales per second / raw insert rate)\n", what.c_str(),
                f.per_second / raw);
  }

  std::printf(
      "\nPaged list latency as the table grows (1 client; goal: every page p95 <= 2 ms):\n");
  // Grows tenfold each time: the default limit gives 1000, 10,000 and 100,000, while a limit of
  // 50,000 stops after 10,000 and one below 1000 skips the loop.
  for (int64_t size = 1000; size <= max_records; size *= 10) {
    fill_to(size);
    // Rounds up to whole pages of 20, so 1000 gives page 50, with page 25 as the middle one.
    int64_t last = (size + 19) / 20;
    Figures f1 = load(port, 1, seconds / 2, paged(1));
    Figures fl = load(port, 1, seconds / 2, paged(last));
    Figures fm = load(port, 1, seconds / 2, paged((last + 1) / 2));
    std::printf(
        "  %7lld records: first page p50 %6.2f ms p95 %6.2f ms | last page p50 %6.2f ms "
        "p95 %6.2f ms | middle page p50 %6.2f ms p95 %6.2f ms\n",
        static_cast<long long>(size), f1.p50_ms, f1.p95_ms, fl.p50_ms, fl.p95_ms, fm.p50_ms,
        fm.p95_ms);
  }

  // Stopped before the engine comparison, so this service does not compete with the ones measured
  // there.
  service.stop();
  service.wait();
  if (pg_server.empty()) {
    std::printf("\nPOST /sales by storage engine: skipped (no PostgreSQL server given)\n");
  } else {
    mv::bench::compare_engines(pg_server, 20, seconds, dir);
  }
  // Comes last because the comparison also keeps its data directories here.
  std::filesystem::remove_all(dir);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A failed request or a full disk ends the run with its reason, not an abort.
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "service bench: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "service bench: failed\n");
  }
  return 1;
}
