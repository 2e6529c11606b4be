// Inventory reads on a large catalogue: 100,000 items in one branch, then the
// latency of a name search, a barcode lookup and the first list page through
// the running service, beside a full scan of the same searches done directly
// in SQLite (LIKE over every row, as a search without the index would be).
// Prints figures; passes or fails nothing. Run through bench/inventory/run.sh.
#include <httplib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>
#include <vector>

#include "../common/bench_service.h"
#include "app/service.h"
#include "domain/crypto.h"
#include "features/family.h"
#include "features/inventory/inventory_barcode.h"
#include "features/inventory/inventory_repo.h"
#include "http/router.h"
#include "storage/sqlite/sqlite_db.h"
#include "storage/store.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Holds one benchmark's results in milliseconds. A fresh value is all zeros, which is also what
// time_each returns when no run succeeded, so read count before trusting a zero percentile.
struct Figures {
  double p50 = 0;
  double p95 = 0;
  double cpu_p50 = 0;  // this thread's processor time: what the machine's load does not inflate
  double cpu_p95 = 0;
  size_t count = 0;
};

// Takes its own copy because sorting reorders it. Values are picked by index, without
// interpolation: with 400 samples p50 is sorted index 200 and p95 is index 380; with a single
// sample both are index 0.
std::pair<double, double> percentiles(std::vector<double> ms) {
  if (ms.empty()) return {0, 0};
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 95 / 100)]};
}

// Counts the calling thread only, so work that another thread does for a request is not in it.
// Seconds and nanoseconds are joined into milliseconds: 1 s and 500,000 ns give 1000.5.
double thread_cpu_ms() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Passes the run's index, 0 to runs - 1, to the callback so that each run can use different input.
// A run that answers false adds a sample to neither list, so quick failures cannot pull the
// percentiles down, and count may end below runs.
template <typename F>
Figures time_each(int runs, F&& once) {
  std::vector<double> wall;
  std::vector<double> cpu;
  for (int i = 0; i < runs; ++i) {
    // The wall clock starts before the processor clock and is read after it, so the wall interval
    // encloses the processor one.
    auto t0 = Clock::now();
    double c0 = thread_cpu_ms();
    if (once(i)) {
      cpu.push_back(thread_cpu_ms() - c0);
      wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
  }
  Figures f;
  f.count = wall.size();
  // The two lists are sorted apart from each other, so the wall and processor p95 may come from
  // different runs.
  std::tie(f.p50, f.p95) = percentiles(wall);
  std::tie(f.cpu_p50, f.cpu_p95) = percentiles(cpu);
  return f;
}

// Callers set the processor fields to zero to leave that part off the line. The goal is only text
// put at the end; nothing here compares it with the figures.
void print(const char* what, const Figures& f, const char* goal = "") {
  std::printf("  %-40s p50 %7.2f ms  p95 %7.2f ms", what, f.p50, f.p95);
  if (f.cpu_p50 > 0) std::printf("   (processor: p50 %6.2f  p95 %6.2f)", f.cpu_p50, f.cpu_p95);
  std::printf("%s\n", goal);
}

// With the three lists below this gives 20 x 20 x 9 x 12 = 43,200 different names, so 100,000
// items must repeat some of them, and a search can match many rows.
const std::vector<std::string> kBrands = {
    "Peak",      "Milo",   "Dano",      "Golden Penny", "Indomie",   "Dangote",      "Honeywell",
    "Kellogg's", "Nestle", "Cadbury",   "Power",        "Mama Gold", "Devon King's", "Gino",
    "Titus",     "Bama",   "Hollandia", "Three Crowns", "Knorr",     "Maggi"};
const std::vector<std::string> kProducts = {
    "Milk",    "Sugar",    "Semovita",       "Noodles",    "Rice",      "Flour",    "Tomato Paste",
    "Sardine", "Oil",      "Seasoning Cube", "Cornflakes", "Chocolate", "Biscuit",  "Juice",
    "Yoghurt", "Beverage", "Spaghetti",      "Macaroni",   "Salt",      "Detergent"};
const std::vector<std::string> kSizes = {"50g", "100g", "400g", "500g", "1kg",
                                         "2kg", "5kg",  "1L",   "2L"};
const std::vector<std::string> kVariants = {"Sachet", "Tin",    "Pack",    "Carton",
                                            "Bottle", "Refill", "Jar",     "Family",
                                            "Mini",   "Max",    "Classic", "Lite"};

// Percent-encodes every byte except letters, digits, hyphen, underscore and dot, so "King's 1L"
// becomes "King%27s%201L". The unsigned char matters: isalnum is undefined for negative values,
// and a sign-extended byte would print more than two hex digits.
std::string url_encode(const std::string& s) {
  std::string out;
  // Room for the percent sign, two hex digits and the terminating zero.
  char buf[4];
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
      out += static_cast<char>(c);
    } else {
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

}  // namespace

int run(int argc, char** argv) {
  int64_t items = 100000;
  int runs = 400;
  // Options come in name and value pairs. An unknown name is skipped with its value, and a last
  // name without a value is ignored; a value that is not a number makes stoll or stoi throw, which
  // main reports.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--items") items = std::stoll(argv[i + 1]);
    if (a == "--runs") runs = std::stoi(argv[i + 1]);
  }
  int code = 0;
  {
    // The variable's presence alone counts, so even an empty value turns this argument on. The
    // enclosing block destroys the bench service before the load average is read.
    mv::bench::BenchService bench("inventory", std::getenv("MV_BENCH_ACCESS_LOG") != nullptr);
    mv::app::Service& service = bench.service();
    httplib::Client& cli = bench.client();
    const mv::bench::Owner& owner = bench.owner();
    const json& session = owner.session;
    std::string token = owner.token;
    std::string business = owner.business_id;
    std::string branch = session["data"]["user"]["business"]["branches"][0]["_id"];
    httplib::Headers auth = {{"Authorization", "Bearer " + token}};

    std::printf("Mercavolt inventory benchmark: %lld items in one branch, %d runs per figure\n",
                static_cast<long long>(items), runs);
    // The fixed seed makes the same build draw the same names, prices, barcodes and searches
    // whenever the options are the same, so runs can be compared. The ids come from new_id and not
    // from this generator.
    std::mt19937 rng(42);
    auto pick = [&](const std::vector<std::string>& v) { return v[rng() % v.size()]; };
    std::vector<std::string> names;
    std::vector<std::string> codes;
    auto seed_start = Clock::now();
    // All items go through a single write call and share its Tx, instead of opening one for each
    // item.
    service.store().write([&](mv::storage::Tx& tx) {
      for (int64_t i = 0; i < items; ++i) {
        mv::storage::InventoryItemRow r;
        r.id = mv::domain::new_id();
        r.business_id = business;
        r.branch_id = branch;
        r.name = pick(kBrands) + " " + pick(kProducts) + " " + pick(kSizes) + " " + pick(kVariants);
        // Two fixed and ten random digits make the twelve that the EAN-13 check digit is worked
        // out from; with it the code has thirteen.
        std::string digits = "20";
        for (int d = 0; d < 10; ++d) digits += static_cast<char>('0' + rng() % 10);
        r.barcode = digits + mv::domain::ean13_check_digit(digits);
        r.barcode_source = "MERCAVOLT_GENERATED";
        // A multiple of 4 from 0 to 1996.
        r.total_quantity_q = 4 * static_cast<int64_t>(rng() % 500);
        r.piece_selling_kobo = 100 * static_cast<int64_t>(50 + rng() % 5000);
        // Each item is one step later than the one before, so no two tie when a list is ordered by
        // creation time. A skipped item just leaves a gap.
        r.created_at = r.updated_at = 1700000000000 + i;
        // A clash of random codes is possible at this size; skip the item.
        if (tx.get<mv::storage::InventoryRepo>().barcode_holder(business, *r.barcode, "")) continue;
        tx.get<mv::storage::InventoryRepo>().insert(r);
        // Recorded only after the insert, so the searches and lookups below are drawn from items
        // that were really stored.
        names.push_back(r.name);
        codes.push_back(*r.barcode);
      }
    });
    std::printf("  seeded in %.1f s\n\n",
                std::chrono::duration<double>(Clock::now() - seed_start).count());

    // Each search is a piece of a real item's name, 4 to 8 characters long
    // from a random place, as a cashier would type it.
    std::vector<std::string> searches;
    // One search per run, so run i can use searches[i]. The router, HTTP and full-scan
    // measurements all use this list, which makes their figures comparable.
    for (int i = 0; i < runs; ++i) {
      const std::string& n = names[rng() % names.size()];
      size_t len = 4 + rng() % 5;
      // For a 20-character name and a length of 6 the start falls between 0 and 13. A name no
      // longer than the piece starts at 0, which also avoids a remainder by zero.
      size_t at = rng() % (n.size() > len ? n.size() - len : 1);
      searches.push_back(n.substr(at, len));
    }
    // The result is false when no response arrived at all, so it must be tested before its status
    // is read.
    auto get_ok = [&](const std::string& path) {
      auto r = cli.Get(path.c_str(), auth);
      return r && r->status == 200;
    };
    for (int i = 0; i < 20; ++i) get_ok("/api/v1/inventory?page=1&limit=20");  // warm up

    // The same requests handed straight to the service's router: bearer check,
    // rights, validation, SQL and JSON, without the socket.
    mv::http::Router router(mv::http::Services{service.store(), service.deps()});
    // This router is given the running service's own store, so it answers from the items seeded
    // above.
    mv::features::add_routes(router);
    // The request is handled by a direct call on the timing thread, which is why the processor
    // figures are kept for these three measurements.
    auto dispatch_ok = [&](const std::string& path, std::multimap<std::string, std::string> query) {
      mv::http::HttpRequest req;
      req.method = "GET";
      req.path = path;
      req.query = std::move(query);
      req.headers["authorization"] = "Bearer " + token;
      return router.dispatch(req).status == 200;
    };
    std::printf("In the service (router, no socket; %zu runs each):\n", static_cast<size_t>(runs));
    Figures search_in = time_each(runs, [&](int i) {
      return dispatch_ok("/api/v1/inventory",
                         {{"page", "1"}, {"limit", "20"}, {"search", searches[i]}});
    });
    print("search: part of a name", search_in, "   goal: p95 <= 15 ms");
    // The stride spreads lookups over the catalogue instead of reading neighbours: with 100,000
    // codes, runs 0, 1 and 2 take codes 0, 7919 and 15838, and run 13 wraps round to 2947.
    Figures lookup_in = time_each(runs, [&](int i) {
      return dispatch_ok("/api/v1/inventory/lookup/barcode/" +
                             codes[(static_cast<size_t>(i) * 7919) % codes.size()],
                         {});
    });
    print("barcode lookup", lookup_in, "   goal: p95 <= 3 ms");
    Figures first_in = time_each(runs, [&](int) {
      return dispatch_ok("/api/v1/inventory", {{"page", "1"}, {"limit", "20"}});
    });
    print("first page of 20", first_in, "   goal: p95 <= 2 ms");

    std::printf("\nThrough HTTP (one client, kept-alive connection):\n");
    Figures search = time_each(runs, [&](int i) {
      return get_ok("/api/v1/inventory?page=1&limit=20&search=" + url_encode(searches[i]));
    });
    // Over HTTP the timing thread is only the client, so its processor time says nothing about the
    // service's work. Zeroing both fields makes print leave them out.
    search.cpu_p50 = search.cpu_p95 = 0;
    print("GET /inventory?search=<part of a name>", search);
    Figures lookup = time_each(runs, [&](int i) {
      return get_ok("/api/v1/inventory/lookup/barcode/" +
                    codes[(static_cast<size_t>(i) * 7919) % codes.size()]);
    });
    lookup.cpu_p50 = lookup.cpu_p95 = 0;
    print("GET /inventory/lookup/barcode/<code>", lookup);
    Figures first_page =
        time_each(runs, [&](int) { return get_ok("/api/v1/inventory?page=1&limit=20"); });
    first_page.cpu_p50 = first_page.cpu_p95 = 0;
    print("GET /inventory?page=1&limit=20", first_page, "   goal: p95 <= 2 ms");
    // The last page and one in the middle: a page is read from the nearer end
    // of the list, so the middle is the deepest any page reads.
    const long long pages = (static_cast<long long>(items) + 19) / 20;
    // The page count is rounded up: 100,000 items give 5000 pages, and the middle one is 2500.
    for (long long page : {pages, (pages + 1) / 2}) {
      std::string path = "/api/v1/inventory?page=" + std::to_string(page) + "&limit=20";
      Figures f = time_each(runs, [&](int) { return get_ok(path); });
      f.cpu_p50 = f.cpu_p95 = 0;
      std::string what = "GET /inventory?page=" + std::to_string(page) + "&limit=20";
      print(what.c_str(), f,
            page == pages ? "   goal: p95 <= 2 ms" : "   goal: p95 <= 2 ms (middle page)");
    }

    // The same searches as a full scan: the page and its count by LIKE over
    // every item of the business, straight on the database file.
    mv::storage::sqlite::Db db(service.database_path(), /*mapped=*/true);
    // NOT INDEXED bars SQLite from using an index to find the rows, and the leading % lets the
    // text match anywhere in a name or barcode.
    Figures scan = time_each(runs, [&](int i) {
      std::string like = "%" + searches[i] + "%";
      mv::storage::sqlite::Query page(
          db,
          "SELECT id, name FROM inventory_items NOT INDEXED WHERE business_id = ? AND "
          "deleted_at IS NULL AND (name LIKE ? OR barcode LIKE ?) ORDER BY created_at DESC "
          "LIMIT 20");
      page.bind(business).bind(like).bind(like);
      // The rows are thrown away, but stepping through them is what makes SQLite do the work. The
      // ORDER BY means that matches must be found and sorted before the limit can apply.
      while (page.next()) {
      }
      mv::storage::sqlite::Query count(
          db,
          "SELECT COUNT(*) FROM inventory_items NOT INDEXED WHERE business_id = ? AND "
          "deleted_at IS NULL AND (name LIKE ? OR barcode LIKE ?)");
      count.bind(business).bind(like).bind(like);
      count.next();
      return true;
    });
    std::printf("\nReference (same searches, in-process, no HTTP):\n");
    print("full scan with LIKE (page + count)", scan);
    // The floor of 1e-9 avoids a division by zero when no search succeeded. A scan of 30 ms
    // against a search of 3 ms prints 10.0x.
    std::printf("\n  full scan / indexed search in the service: p50 %.1fx, p95 %.1fx\n",
                scan.p50 / std::max(search_in.p50, 1e-9), scan.p95 / std::max(search_in.p95, 1e-9));
    // One success in each of these six measurements is enough for status 0. The last and middle
    // pages and the scan do not affect it.
    if (search_in.count == 0 || lookup_in.count == 0 || first_in.count == 0 || search.count == 0 ||
        lookup.count == 0 || first_page.count == 0) {
      code = 1;
    }
  }
  std::printf("\nLoad average while measuring: ");
  std::ifstream load("/proc/loadavg");
  std::string one;
  // The first field of /proc/loadavg is the one-minute average. If the file cannot be read, the
  // string stays empty and the line prints without a figure.
  load >> one;
  std::printf("%s on %u cores (wall-clock figures grow with it; processor figures do not)\n",
              one.c_str(), std::thread::hardware_concurrency());
  return code;
}

int main(int argc, char** argv) {
  // A failed request or a full disk ends the run with its reason, not an abort.
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "inventory bench: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "inventory bench: failed\n");
  }
  return 1;
}
