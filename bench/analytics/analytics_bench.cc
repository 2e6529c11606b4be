// The stock value, the selling analytics and the expiry watch on a large
// shop: 100,000 items in 5 branches (most in stock, a third with an expiry
// date) and 1,000,000 sale lines over the last year, stored through the
// repositories, then the latency of GET /inventory/analytics/stock,
// GET /sales/analytics/available-items (30 days) and
// GET /inventory/expiry/summary through the running service, beside the same
// figures by a plain full scan of the tables (no index) on the database file
// in the same run. Prints figures; passes or fails nothing. Run through
// bench/analytics/run.sh.
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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
constexpr int kBranches = 5;
// Sales reach back a year while the timed selling question covers 30 days, so about 8% of the
// lines, some 82,000 of 1,000,000, fall inside it.
constexpr int kDays = 365;

using Figures = mv::bench::Latency;
using mv::bench::time_each;

// Sets a route's latency beside that of its scan. The 100 ms goal only adds a note to the line; a
// p95 of exactly 100 still meets it.
void print(const char* what, const Figures& through_http, const Figures& scan) {
  std::printf(
      "  %-40s p50 %7.1f ms  p95 %7.1f ms  (%zu runs)   full scan p50 %7.1f ms  p95 %7.1f ms%s\n",
      what, through_http.p50, through_http.p95, through_http.count, scan.p50, scan.p95,
      through_http.p95 <= 100 ? "" : "   over the 100 ms goal");
}

// One line in four is sold by the carton.
const char* const kPackages[] = {"piece", "piece", "piece", "carton"};

// SQLite works out rows as they are stepped, so stopping early would leave part of the scan out of
// the time.
void drain(mv::storage::sqlite::Query& q) {
  while (q.next()) {
  }
}

}  // namespace

// Seeds the items, then the sales that copy from them, times the scans and then the routes.
// Returns 1 when the stock, selling or summary figure has no runs counted, otherwise 0.
int run(int argc, char** argv) {
  int64_t item_count = 100000;
  int64_t lines = 1000000;
  int runs = 60;
  int scan_runs = 5;
  // Steps over name and value pairs; a name left without a value at the end is ignored, and so is
  // an unknown pair.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--items") item_count = std::stoll(argv[i + 1]);
    if (a == "--lines") lines = std::stoll(argv[i + 1]);
    if (a == "--runs") runs = std::stoi(argv[i + 1]);
  }
  int code = 0;
  {
    mv::bench::BenchService bench("stock-analytics");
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
    std::vector<std::string> categories;
    // Made through the service because items hold a category's id, and the stock scan looks the
    // name up by that id.
    for (const char* name : {"Drinks", "Grains", "Snacks", "Toiletries", "Dairy", "Frozen"}) {
      json made =
          mv::bench::post(cli, "/api/v1/categories/business", {{"name", name}}, owner.token);
      categories.push_back(made["data"]["_id"]);
    }
    // Added after the loop, as it is no category to create: about one item in seven gets it and so
    // has none.
    categories.emplace_back("");
    httplib::Headers auth = {{"Authorization", "Bearer " + owner.token}};

    std::printf(
        "Mercavolt stock and selling analytics benchmark: %lld items in %d branches, %lld sale "
        "lines over %d days, %d runs per figure\n",
        static_cast<long long>(item_count), kBranches, static_cast<long long>(lines), kDays, runs);
    // Fixed, so that two runs with the same options draw the same stock and sales. Only the dates
    // move, as they are counted back from now.
    std::mt19937 rng(7);
    auto seed_start = Clock::now();
    int64_t now = mv::domain::SystemClock().now_ms();
    // Declared outside both writes: the first fills it and the second picks from it, so sale lines
    // can copy names and prices without reading the items back.
    std::vector<std::vector<mv::storage::InventoryItemRow>> items(kBranches);
    service.store().write([&](mv::storage::Tx& tx) {
      auto& repo = tx.get<mv::storage::InventoryRepo>();
      for (int64_t n = 0; n < item_count; ++n) {
        // Deals the items out in turn, so the branches are of equal size: 100,000 items give
        // 20,000 each.
        int b = static_cast<int>(n % kBranches);
        mv::storage::InventoryItemRow r;
        r.id = mv::domain::new_id();
        r.business_id = business;
        r.branch_id = branches[b];
        r.name = "Item " + std::to_string(n);
        r.category = categories[rng() % categories.size()];
        // Four in five in stock, some by the quarter piece.
        r.total_quantity_q = rng() % 5 == 0 ? 0 : 1 + static_cast<int64_t>(rng() % 4000);
        // The added 0 to 99 kobo makes uneven prices, so that rounding comes into play. The markup
        // drops the fraction: 5001 * 5 / 4 gives 6251, not 6251.25.
        r.piece_buying_kobo = static_cast<int64_t>(100 * (50 + rng() % 2000) + rng() % 100);
        r.piece_selling_kobo = r.piece_buying_kobo * 5 / 4;
        // Counted in quarters like the stock: 48 quarters are 12 pieces, which is why both carton
        // prices are 12 times the piece price.
        r.packages[mv::storage::kCarton].items_per_q = 48;
        r.packages[mv::storage::kCarton].buying_kobo = r.piece_buying_kobo * 12;
        r.packages[mv::storage::kCarton].selling_kobo = r.piece_selling_kobo * 12;
        // A third carry a batch and an expiry date from a month ago to 200 days on.
        if (rng() % 3 == 0) {
          r.batch_number = "LOT-" + std::to_string(n);
          // The draw is made signed before 30 is taken off, as an unsigned 0 - 30 would wrap to a
          // huge number. Draws of 0 and 230 give 30 days ago and 200 days ahead. The summary scan
          // compares these days with others from local_day(), so they must keep the same form.
          r.expiry_date =
              mv::domain::local_day(now + (static_cast<int64_t>(rng() % 231) - 30) * kDayMs);
        }
        r.created_at = r.updated_at = now;
        repo.insert(r);
        // Moved only after the insert, which still needs the whole row.
        items[b].push_back(std::move(r));
      }
    });
    int64_t sales = 0;
    service.store().write([&](mv::storage::Tx& tx) {
      auto& repo = tx.get<mv::storage::SaleRepo>();
      int64_t written = 0;
      // The target is a number of lines, so the count of sales is only known at the end. Each sale
      // gets at least one line, since the outer test has just found room for it.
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
        s.payment_method = "cash";
        // The age is drawn in steps of a thousandth of a day, 86.4 seconds, from now back to just
        // under 365 days.
        s.created_at = s.sold_at =
            now - static_cast<int64_t>(rng() % (int64_t{kDays} * 1000)) * kDayMs / 1000;
        int n = 1 + static_cast<int>(rng() % 7);
        for (int i = 0; i < n && written < lines; ++i, ++written) {
          // Any item of the branch alike: the widest answer for a span.
          const auto& item = items[b][rng() % items[b].size()];
          mv::storage::SaleLineRow l;
          l.item_id = item.id;
          l.name = item.name;
          // Holds the category's id, or nothing for an item without one, just as the item does.
          l.category = item.category;
          l.package_type = kPackages[rng() % 4];
          bool carton = l.package_type == "carton";
          l.quantity_q = 1 + static_cast<int64_t>(rng() % 16);
          l.selling_kobo =
              carton ? item.packages[mv::storage::kCarton].selling_kobo : item.piece_selling_kobo;
          l.buying_kobo =
              carton ? item.packages[mv::storage::kCarton].buying_kobo : item.piece_buying_kobo;
          l.discount_kobo = rng() % 5 == 0 ? 100 : 0;
          // Rounds to the nearest kobo with halves going up: 2 quarters at 6251 are 12502, and
          // 12504 / 4 = 3126 for 3125.5. The selling scan repeats this sum in SQL and has to stay
          // in step with it.
          s.subtotal_kobo += (l.quantity_q * l.selling_kobo + 2) / 4;
          s.line_discount_kobo += l.discount_kobo;
          s.lines.push_back(std::move(l));
        }
        // No discount on the whole sale and nothing owed here, so the line figures alone make the
        // total.
        s.total_kobo = s.subtotal_kobo - s.line_discount_kobo;
        s.amount_paid_kobo = s.total_kobo;
        repo.insert(s);
      }
    });
    std::printf("  seeded %lld items and %lld sales in %.1f s\n\n",
                static_cast<long long>(item_count), static_cast<long long>(sales),
                std::chrono::duration<double>(Clock::now() - seed_start).count());

    // Today and the 29 days before it make the 30 days.
    std::string start_day = mv::domain::local_day(now - 29 * kDayMs);
    std::string end_day = mv::domain::local_day(now);
    std::string stock_path = "/api/v1/inventory/analytics/stock";
    std::string sales_path =
        "/api/v1/sales/analytics/available-items?startDate=" + start_day + "&endDate=" + end_day;
    std::string summary_path = "/api/v1/inventory/expiry/summary";
    std::string branch = "branchId=" + branches[2];
    size_t stock_bytes = 0;
    size_t sales_bytes = 0;
    // Notes the body size only when given somewhere to put it. The timed calls pass nothing, so
    // the sizes printed at the end are those of the last warm-up round.
    auto get_ok = [&](const std::string& path, size_t* bytes = nullptr) {
      auto r = cli.Get(path, auth);
      if (r && bytes) *bytes = r->body.size();
      return r && r->status == 200;
    };
    for (int i = 0; i < 3; ++i) {  // warm up
      get_ok(stock_path, &stock_bytes);
      get_ok(sales_path, &sales_bytes);
      get_ok(summary_path);
    }

    // The same figures by a plain full scan of the tables, straight on the
    // database file: every row read, none through an index.
    mv::storage::sqlite::Db db(service.database_path(), /*mapped=*/true);
    // Thirty times 24 hours, not cut to a local midnight, so the scan can reach up to a day
    // further back than start_day: at local noon that day began 29.5 days ago.
    int64_t from_ms = now - 30 * kDayMs;
    // Times one statement over scan_runs. The query is built and bound anew inside the timed part,
    // so that work counts too, and `bind` is passed in because each statement takes its own
    // values.
    auto scan = [&](const char* sql, auto&& bind) {
      return time_each(scan_runs, [&] {
        mv::storage::sqlite::Query q(db, sql);
        bind(q);
        drain(q);
        return true;
      });
    };
    // NOT INDEXED keeps SQLite from using an index on the items. The left join keeps items whose
    // category matches no row, and COALESCE then shows the stored value in place of a name.
    Figures stock_scan = scan(
        "SELECT i.id, i.name, COALESCE(c.name, i.category), i.total_quantity_q, "
        "i.piece_buying_kobo, (i.total_quantity_q * i.piece_buying_kobo + 2) / 4 "
        "FROM inventory_items i NOT INDEXED LEFT JOIN categories c ON c.id = i.category "
        "WHERE i.business_id = ? AND i.deleted_at IS NULL AND i.total_quantity_q > 0 "
        "ORDER BY i.name",
        [&](auto& q) { q.bind(business); });
    // The sale date is held on the sale and not on its lines, so the span can only be applied
    // through the join. NOT INDEXED speaks for sale_lines alone.
    Figures sales_scan = scan(
        "SELECT l.item_id, SUM(l.quantity_q), "
        "SUM((l.quantity_q * l.selling_kobo + 2) / 4 - l.discount_kobo), "
        "SUM((l.quantity_q * l.buying_kobo + 2) / 4) "
        "FROM sale_lines l NOT INDEXED JOIN sales s ON s.id = l.sale_id "
        "WHERE l.business_id = ? AND s.sold_at >= ? GROUP BY l.item_id",
        [&](auto& q) { q.bind(business).bind(from_ms); });
    // A comparison in SQLite is 1 or 0, so each SUM counts the rows where it holds. An item that
    // expires today is counted as soon to expire, not as expired, and the 90th day is still
    // included.
    Figures summary_scan = scan(
        "SELECT COUNT(*), SUM(expiry_date < ?1), SUM(expiry_date >= ?1 AND expiry_date <= ?2) "
        "FROM inventory_items NOT INDEXED WHERE business_id = ?3 AND deleted_at IS NULL AND "
        "expiry_date IS NOT NULL AND expiry_date <> ''",
        [&](auto& q) {
          // Bound in the order of the numbers: ?1 is today, ?2 is 90 days on and ?3 the business.
          // Numbering lets today be bound once and used twice.
          q.bind(end_day).bind(mv::domain::local_day(now + 90 * kDayMs)).bind(business);
        });

    std::printf("Through HTTP (one client, kept-alive connection), beside the full scan:\n");
    Figures stock = time_each(runs, [&] { return get_ok(stock_path); });
    print("GET /inventory/analytics/stock", stock, stock_scan);
    Figures stock_branch = time_each(runs, [&] { return get_ok(stock_path + "?" + branch); });
    // Set beside the scan of the whole business, as no scan of a single branch is made. The other
    // one-branch figure is shown the same way.
    print("  the same, one branch of 5", stock_branch, stock_scan);
    Figures sold = time_each(runs, [&] { return get_ok(sales_path); });
    print("GET /sales/analytics/available-items 30d", sold, sales_scan);
    Figures sold_branch = time_each(runs, [&] { return get_ok(sales_path + "&" + branch); });
    print("  the same, one branch of 5", sold_branch, sales_scan);
    Figures summary = time_each(runs, [&] { return get_ok(summary_path); });
    print("GET /inventory/expiry/summary", summary, summary_scan);
    Figures list = time_each(runs, [&] { return get_ok("/api/v1/inventory/expiry?range=1m"); });
    // The list has no scan of its own and borrows that of the summary, which reads the same table
    // for its expiry dates.
    print("GET /inventory/expiry?range=1m (a page)", list, summary_scan);
    std::printf("\n  answer sizes: stock value %.1f MB, selling analytics (30 days) %.1f MB\n",
                static_cast<double>(stock_bytes) / 1e6, static_cast<double>(sales_bytes) / 1e6);
    // The one-branch figures and the expiry list are printed but do not affect the exit code.
    if (stock.count == 0 || sold.count == 0 || summary.count == 0) code = 1;
  }
  std::printf("\nLoad average while measuring: ");
  std::ifstream load("/proc/loadavg");
  std::string one;
  // Reads up to the first space, which is the average over the last minute. By now the service has
  // been stopped.
  load >> one;
  std::printf("%s on %u cores (wall-clock figures grow with it)\n", one.c_str(),
              std::thread::hardware_concurrency());
  return code;
}

int main(int argc, char** argv) {
  // A failed request or a full disk ends the run with its reason, not an abort.
  try {
    // Whatever run() throws, its locals are gone before the message is printed, so the service and
    // its folder do not outlast the failure.
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "stock analytics bench: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "stock analytics bench: failed\n");
  }
  return 1;
}
