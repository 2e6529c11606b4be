// The dashboard and the reports on a long history: 1,000,000 sale lines over
// two years in 5 branches, stored through the sales repository with the stored
// totals kept as the checkout keeps them, then the latency of
// GET /analytics/dashboard and GET /analytics/aggregated-reports through the
// running service, beside the same figures worked out by a full scan of the
// sale lines straight on the database file. Prints figures; passes or fails
// nothing. Run through bench/analytics-dashboard/run.sh.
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
#include "../common/timing.h"
#include "app/service.h"
#include "domain/crypto.h"
#include "features/analytics/analytics.h"
#include "features/inventory/inventory_repo.h"
#include "features/sales/sale_repo.h"
#include "storage/sqlite/sqlite_db.h"
#include "storage/store.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int64_t kDayMs = 86400000;
// The first branch comes with the sign-up and run() makes the rest. The one-branch figure asks for
// branches[2], so this must stay at 3 or more.
constexpr int kBranches = 5;
constexpr int kItemsPerBranch = 200;
constexpr int kDays = 730;

using Figures = mv::bench::Latency;
using mv::bench::time_each;

void print(const char* what, const Figures& f, const char* goal = "") {
  std::printf("  %-44s p50 %8.2f ms  p95 %8.2f ms  (%zu runs)%s\n", what, f.p50, f.p95, f.count,
              goal);
}

// The empty entry gives some items no category. The seeding draws an index with rng() % 5, so the
// length and that number go together.
const char* const kCategories[] = {"Drinks", "Grains", "Snacks", "Toiletries", ""};
// Repeats are weights: of six equal draws three are cash, so half the sales are cash and a sixth
// each are bank, partial and debt.
const char* const kMethods[] = {"cash", "cash", "cash", "bank", "partial", "debt"};
const char* const kPackages[] = {"piece", "piece", "piece", "carton"};

// Drains a query, so its whole result is computed.
void drain(mv::storage::sqlite::Query& q) {
  while (q.next()) {
  }
}

}  // namespace

// Seeds the history in one write, times the routes over HTTP, then times the scans on the same
// file. Returns 0, or 1 when a figure taken over HTTP has no runs counted; missing a printed goal
// does not change the result.
int run(int argc, char** argv) {
  int64_t lines = 1000000;
  int runs = 200;
  int scan_runs = 5;
  // Options are read as name and value pairs. A last name without a value is left out, an unknown
  // name is skipped with its value, and a value that is not a number throws and is reported by
  // main.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--lines") lines = std::stoll(argv[i + 1]);
    if (a == "--runs") runs = std::stoi(argv[i + 1]);
  }
  int code = 0;
  {
    // Lives in an inner block, so the service is stopped and its folder removed before the load
    // average is read. The scan's Db is declared later in the block and so closes before that
    // folder goes.
    mv::bench::BenchService bench("analytics");
    mv::app::Service& service = bench.service();
    httplib::Client& cli = bench.client();
    const mv::bench::Owner& owner = bench.owner();
    std::string business = owner.business_id;
    std::vector<std::string> branches = {
        owner.session["data"]["user"]["business"]["branches"][0]["_id"]};
    for (int b = 1; b < kBranches; ++b) {
      json made = mv::bench::post(
          cli, "/api/v1/branches",
          {{"branchName", "Branch " + std::to_string(b + 1)}, {"location", "Lagos"}}, owner.token);
      branches.push_back(made["data"]["_id"]);
    }
    httplib::Headers auth = {{"Authorization", "Bearer " + owner.token}};

    std::printf(
        "Mercavolt analytics benchmark: %lld sale lines over %d days in %d branches, %d runs "
        "per figure\n",
        static_cast<long long>(lines), kDays, kBranches, runs);
    // A fixed seed repeats the same draws on each run. Adding, dropping or reordering a rng() call
    // changes all the data drawn after it.
    std::mt19937 rng(42);
    auto seed_start = Clock::now();
    int64_t now = mv::domain::SystemClock().now_ms();
    int64_t sales = 0;
    service.store().write([&](mv::storage::Tx& tx) {
      std::vector<std::vector<mv::storage::InventoryItemRow>> items(kBranches);
      for (int b = 0; b < kBranches; ++b) {
        for (int i = 0; i < kItemsPerBranch; ++i) {
          mv::storage::InventoryItemRow r;
          r.id = mv::domain::new_id();
          r.business_id = business;
          r.branch_id = branches[b];
          r.name = "Item " + std::to_string(b) + "-" + std::to_string(i);
          r.category = kCategories[rng() % 5];
          // Quantities are counted in quarters, so 4000 is 1000 pieces.
          r.total_quantity_q = 4000;
          // Whole naira from 50 to 2,049, held in kobo. A multiple of 100 divides evenly by 4, so
          // the 25% markup below is exact: 5000 becomes 6250.
          r.piece_buying_kobo = 100 * static_cast<int64_t>(50 + rng() % 2000);
          r.piece_selling_kobo = r.piece_buying_kobo * 5 / 4;
          r.packages[mv::storage::kCarton].buying_kobo = r.piece_buying_kobo * 10;
          r.packages[mv::storage::kCarton].selling_kobo = r.piece_selling_kobo * 10;
          r.created_at = r.updated_at = now;
          tx.get<mv::storage::InventoryRepo>().insert(r);
          items[b].push_back(r);
        }
      }
      auto& repo = tx.get<mv::storage::SaleRepo>();
      int64_t written = 0;
      // Counts lines, not sales. The inner loop checks the same limit, so the last sale is cut
      // short to end on exactly the number asked for; at 1 to 7 lines a sale, 1,000,000 lines make
      // about 250,000 sales.
      while (written < lines) {
        int b = static_cast<int>(rng() % kBranches);
        mv::storage::SaleRow s;
        s.id = mv::domain::new_id();
        s.business_id = business;
        s.branch_id = branches[b];
        s.invoice_seq = ++sales;
        s.invoice_no = "INV-" + std::to_string(s.invoice_seq);
        s.cashier_id = "bench";
        s.customer_name = "Walk-in Customer";
        s.payment_method = kMethods[rng() % 6];
        // Only cash sales can be split, about one in ten. The second draw is made just for them,
        // as && stops early for the other methods.
        s.is_split = s.payment_method == "cash" && rng() % 10 == 0;
        // Draws an age in thousandths of a day, so sales spread over the hours as well as the
        // days. A draw of 1500 gives 1500 * 86400000 / 1000 = 129,600,000 ms, a day and a half
        // ago.
        s.created_at = s.sold_at =
            now - static_cast<int64_t>(rng() % (int64_t{kDays} * 1000)) * kDayMs / 1000;
        int n = 1 + static_cast<int>(rng() % 7);
        for (int i = 0; i < n && written < lines; ++i, ++written) {
          const auto& item = items[b][rng() % kItemsPerBranch];
          mv::storage::SaleLineRow l;
          l.item_id = item.id;
          l.name = item.name;
          l.category = item.category;
          l.package_type = kPackages[rng() % 4];
          bool carton = l.package_type == "carton";
          // From a quarter to four whole packages, whether pieces or cartons.
          l.quantity_q = 1 + static_cast<int64_t>(rng() % 16);
          l.selling_kobo =
              carton ? item.packages[mv::storage::kCarton].selling_kobo : item.piece_selling_kobo;
          l.buying_kobo =
              carton ? item.packages[mv::storage::kCarton].buying_kobo : item.piece_buying_kobo;
          l.discount_kobo = rng() % 5 == 0 ? 100 : 0;
          // Adding 2 before dividing by 4 rounds to the nearest kobo, halves up: 3 quarters at
          // 6250 are 18750, and 18752 / 4 = 4688. The scans below use the same expression in SQL,
          // so a change here has to be made there too.
          int64_t amount = (l.quantity_q * l.selling_kobo + 2) / 4;
          s.subtotal_kobo += amount;
          s.line_discount_kobo += l.discount_kobo;
          s.lines.push_back(std::move(l));
        }
        s.global_discount_kobo = rng() % 10 == 0 ? 50 : 0;
        // Cannot fall to zero: the cheapest line, a quarter of a 6250 piece, is 1563 kobo, more
        // than the 100 and 50 that can come off.
        s.total_kobo = s.subtotal_kobo - s.line_discount_kobo - s.global_discount_kobo;
        // A partial payment is half the total rounded down, and the odd kobo stays in the balance:
        // of 1413, 706 is paid and 707 owed.
        s.amount_paid_kobo = s.payment_method == "debt"      ? 0
                             : s.payment_method == "partial" ? s.total_kobo / 2
                                                             : s.total_kobo;
        s.balance_kobo = s.total_kobo - s.amount_paid_kobo;
        // The sale must have its lines and totals filled in by now, as both calls take it as it
        // stands. They share one transaction object, so the sale and its count are written
        // together.
        repo.insert(s);
        mv::domain::count_sale(tx, s, 1);
      }
    });
    std::printf("  seeded %lld sales in %.1f s\n\n", static_cast<long long>(sales),
                std::chrono::duration<double>(Clock::now() - seed_start).count());

    // A request without an answer gives an empty result, which is tested before the status is
    // read.
    auto get_ok = [&](const char* path) {
      auto r = cli.Get(path, auth);
      return r && r->status == 200;
    };
    for (int i = 0; i < 10; ++i) {  // warm up
      get_ok("/api/v1/analytics/dashboard");
      get_ok("/api/v1/analytics/aggregated-reports");
    }
    std::printf("Through HTTP (one client, kept-alive connection):\n");
    Figures dashboard = time_each(runs, [&] { return get_ok("/api/v1/analytics/dashboard"); });
    print("GET /analytics/dashboard", dashboard, "   goal: p95 <= 30 ms");
    Figures reports =
        time_each(runs, [&] { return get_ok("/api/v1/analytics/aggregated-reports"); });
    print("GET /analytics/aggregated-reports", reports, "   goal: p95 <= 100 ms");
    Figures one_branch = time_each(runs, [&] {
      return get_ok(("/api/v1/analytics/dashboard?branchId=" + branches[2]).c_str());
    });
    print("GET /analytics/dashboard?branchId=<one of 5>", one_branch);

    // The same figures by a full scan: every sale line joined to its sale,
    // grouped by local day (and by item for the top sellers), as the routes
    // would have to without the stored totals.
    mv::storage::sqlite::Db db(service.database_path(), /*mapped=*/true);
    // Local midnight six days ago, so the span is seven local days with today. Local time is an
    // hour ahead of UTC: at 23:30 UTC the added hour already falls on the next day, and taking it
    // off again after the rounding gives 23:00 UTC, where that local day starts.
    int64_t week_start = (now + 3600000) / kDayMs * kDayMs - 3600000 - 6 * kDayMs;
    Figures dashboard_scan = time_each(scan_runs, [&] {
      // The join repeats a sale for each of its lines, so sales are counted by distinct id; a
      // plain count would make seven of a sale with seven lines.
      mv::storage::sqlite::Query days(
          db,
          "SELECT (s.sold_at + 3600000) / 86400000, COUNT(DISTINCT s.id), "
          "SUM((l.quantity_q * l.selling_kobo + 2) / 4 - l.discount_kobo), "
          "SUM((l.quantity_q * l.buying_kobo + 2) / 4) "
          "FROM sale_lines l JOIN sales s ON s.id = l.sale_id "
          "WHERE l.business_id = ? AND s.sold_at >= ? GROUP BY 1");
      days.bind(business).bind(week_start);
      drain(days);
      mv::storage::sqlite::Query top(
          db,
          "SELECT l.item_id, SUM(l.quantity_q) AS q, "
          "SUM((l.quantity_q * l.selling_kobo + 2) / 4 - l.discount_kobo) AS r "
          "FROM sale_lines l JOIN sales s ON s.id = l.sale_id "
          "WHERE l.business_id = ? AND s.sold_at >= ? GROUP BY 1 ORDER BY q DESC, r DESC LIMIT 5");
      top.bind(business).bind(week_start);
      // Both queries sit in one timed run, since the dashboard answer needs the daily figures and
      // the top sellers together.
      drain(top);
      return true;
    });
    Figures reports_scan = time_each(scan_runs, [&] {
      // Unlike the dashboard scan this has no start date and reads the whole history. Profit is
      // the line amount less discount less cost: 3 quarters sold at 6250 and bought at 5000 with
      // 100 off give 4688 - 100 - 3750 = 838.
      mv::storage::sqlite::Query days(
          db,
          "SELECT (s.sold_at + 3600000) / 86400000, "
          "SUM((l.quantity_q * l.selling_kobo + 2) / 4 - l.discount_kobo "
          "    - (l.quantity_q * l.buying_kobo + 2) / 4) "
          "FROM sale_lines l JOIN sales s ON s.id = l.sale_id "
          "WHERE l.business_id = ? GROUP BY 1");
      days.bind(business);
      drain(days);
      // Reads sales alone, because total_kobo belongs to the whole sale and a join would add it
      // once per line.
      mv::storage::sqlite::Query totals(
          db,
          "SELECT (sold_at + 3600000) / 86400000, payment_method, is_split, SUM(total_kobo), "
          "COUNT(*) FROM sales WHERE business_id = ? GROUP BY 1, 2, 3");
      totals.bind(business);
      drain(totals);
      return true;
    });
    std::printf("\nReference (the same figures by a full scan of the sale lines, in-process):\n");
    print("dashboard by full scan", dashboard_scan);
    print("aggregated reports by full scan", reports_scan);
    // A figure above 1 means the route is quicker: 400 ms against 8 ms prints 50x. The tiny floor
    // keeps a zero p95 from being a divisor.
    std::printf(
        "\n  full scan / stored totals through HTTP: dashboard p95 %.0fx, reports p95 %.0fx\n",
        dashboard_scan.p95 / std::max(dashboard.p95, 1e-9),
        reports_scan.p95 / std::max(reports.p95, 1e-9));
    if (dashboard.count == 0 || reports.count == 0 || one_branch.count == 0) code = 1;
  }
  std::printf("\nLoad average while measuring: ");
  std::ifstream load("/proc/loadavg");
  std::string one;
  // The first field is the one-minute average, so it covers the end of the run and not the seeding
  // of a long one.
  load >> one;
  std::printf("%s on %u cores (wall-clock figures grow with it)\n", one.c_str(),
              std::thread::hardware_concurrency());
  return code;
}

int main(int argc, char** argv) {
  // A failed request or a full disk ends the run with its reason, not an abort.
  try {
    // An exception unwinds run() before it is caught here, so a service that was up has been
    // stopped and its folder removed by the time the reason is printed.
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "analytics bench: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "analytics bench: failed\n");
  }
  return 1;
}
