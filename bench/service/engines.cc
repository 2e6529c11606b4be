/*
 * Measures how fast cash sales go through on each storage setup, one setup after another.
 * compare_engines walks a small table and calls sell_on for each row, which starts the services,
 * creates shops and items through the first of them, drives sales over all their ports, and then
 * shuts everything down. The instances of a PostgreSQL setup share one database, so what is
 * created through the first can be sold through the others.
 */
#include "engines.h"

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "../common/bench_owner.h"
#include "../common/load.h"
#include "app/service.h"
#include "domain/crypto.h"
#include "storage/postgres/pg_db.h"

namespace mv::bench {
namespace {

using nlohmann::json;

constexpr int kShops = 10;
constexpr int kItemsPerShop = 100;

struct Setup {
  const char* what;
  bool postgres;
  int instances;
};

// The new id in the name gives each call its own database and directories, so one setup never
// starts with another's sales. For SQLite the url stays unset.
Figures sell_on(const Setup& setup, const std::string& pg_server, int clients, double seconds,
                const std::string& dir) {
  std::optional<std::string> url;
  std::string name = "mv_bench_" + domain::new_id();
  if (setup.postgres) {
    storage::postgres::Db admin(pg_server);
    admin.exec(("CREATE DATABASE " + name).c_str());
    url = storage::postgres::with_database(pg_server, name);
  }
  std::vector<std::unique_ptr<app::Service>> services;
  std::vector<int> ports;
  const std::string base = dir + "/" + name;
  // Each instance has its own data directory, ending in -0, -1 and so on, while the outbox and
  // uploads are shared. Port 0 lets the system choose a free port, and start returns the one in
  // use.
  for (int i = 0; i < setup.instances; ++i) {
    app::Options options;
    options.data_dir = base;
    options.data_dir += "-" + std::to_string(i);
    options.outbox_dir = base + "-outbox";
    options.upload_dir = base + "-uploads";
    options.database_url = url;
    options.port = 0;
    services.push_back(std::make_unique<app::Service>(options));
    ports.push_back(services.back()->start());
  }

  // Several shops of two tills each, as a host serving a chain's branches
  // or many businesses sees them: a client sells one shop's items in turn,
  // so shops compete for the machine and tills for their shop's counter.
  httplib::Client cli("127.0.0.1", ports[0]);
  // Sale bodies are built and serialised before the load starts, so that work is not part of the
  // measured time.
  struct Till {
    std::string token;
    std::vector<std::string> bodies;
  };
  std::vector<Till> shops;
  for (int shop = 0; shop < kShops; ++shop) {
    Owner owner = sign_up_owner(cli, base + "-outbox", shop);
    std::string branch = owner.session["data"]["user"]["business"]["branches"][0].value("_id", "");
    Till till{owner.token, {}};
    for (int n = 0; n < kItemsPerShop; ++n) {
      json item = post(cli, "/api/v1/inventory",
                       {{"name", "Sachet water " + std::to_string(n)},
                        {"branchId", branch},
                        {"totalQuantity", 100000000},
                        {"quantityInPiece", 100000000},
                        {"sellingPricePerPiece", 20}},
                       owner.token);
      till.bodies.push_back(cash_sale_body(branch, item["data"].value("_id", "")).dump());
    }
    shops.push_back(std::move(till));
  }
  // With 20 clients, 0 and 10 both sell for shop 0, giving two tills per shop. Separators in the
  // key keep client 1, sale 23 apart from client 12, sale 3; a repeated key could be taken for a
  // retry instead of a new sale.
  Figures f = load(ports, clients, seconds, [&](httplib::Client& c, int client, int i) {
    const Till& till = shops[static_cast<size_t>(client % kShops)];
    httplib::Headers h = {
        {"Authorization", "Bearer " + till.token},
        {"Idempotency-Key", "engines-" + std::to_string(client) + "-" + std::to_string(i)}};
    const std::string& body = till.bodies[static_cast<size_t>(i % kItemsPerShop)];
    auto r = c.Post("/api/v1/sales", h, body, "application/json");
    return r && r->status == 201;
  });

  for (auto& s : services) {
    s->stop();
    s->wait();
  }
  // The services must be gone before their database is dropped, as PostgreSQL refuses to drop one
  // in use. FORCE ends connections that still remain.
  services.clear();
  if (setup.postgres) {
    storage::postgres::Db admin(pg_server);
    admin.exec(("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)").c_str());
  }
  return f;
}

}  // namespace

void compare_engines(const std::string& pg_server, int clients, double seconds,
                     const std::string& dir) {
  std::printf(
      "\nPOST /sales by storage engine (%d clients, %d shops of %d items, clients spread over the "
      "instances):\n",
      clients, kShops, kItemsPerShop);
  // The order matters: the ratios below take index 0 as SQLite, 1 as one PostgreSQL instance and 2
  // as two.
  const Setup setups[] = {{"SQLite, one instance", false, 1},
                          {"PostgreSQL, one instance", true, 1},
                          {"PostgreSQL, two instances", true, 2}};
  Figures got[3];
  for (int i = 0; i < 3; ++i) {
    got[i] = sell_on(setups[i], pg_server, clients, seconds, dir);
    std::printf("  %-28s %9.1f sales/s   p50 %7.2f ms   p95 %7.2f ms   (%zu sales, %zu failed)\n",
                setups[i].what, got[i].per_second, got[i].p50_ms, got[i].p95_ms, got[i].count,
                got[i].failed);
  }
  // Rates of 300 and 200 sales per second give 1.50, which just meets the goal.
  std::printf("  %-28s %9.2f  (goal >= 1.5)\n", "PostgreSQL two / one rate",
              got[2].per_second / got[1].per_second);
  std::printf("  %-28s %9.2f  (goal <= 2.0)\n", "PostgreSQL one / SQLite p95",
              got[1].p95_ms / got[0].p95_ms);
}

}  // namespace mv::bench
