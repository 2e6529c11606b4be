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

struct Setup {
  const char* what;
  bool postgres;
  int instances;
};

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
  for (int i = 0; i < setup.instances; ++i) {
    app::Options options;
    options.data_dir = base;
    options.data_dir += "-" + std::to_string(i);
    options.outbox_dir = base + "-outbox";
    options.database_url = url;
    options.port = 0;
    services.push_back(std::make_unique<app::Service>(options));
    ports.push_back(services.back()->start());
  }

  httplib::Client cli("127.0.0.1", ports[0]);
  Owner owner = sign_up_owner(cli, base + "-outbox");
  std::string branch = owner.session["data"]["user"]["business"]["branches"][0].value("_id", "");
  json item = post(cli, "/api/v1/inventory",
                   {{"name", "Sachet water"},
                    {"branchId", branch},
                    {"totalQuantity", 100000000},
                    {"quantityInPiece", 100000000},
                    {"sellingPricePerPiece", 20}},
                   owner.token);
  json sale = cash_sale_body(branch, item["data"].value("_id", ""));
  std::string body = sale.dump();
  httplib::Headers auth = {{"Authorization", "Bearer " + owner.token}};
  Figures f = load(ports, clients, seconds, [&](httplib::Client& c, int client, int i) {
    httplib::Headers h = auth;
    h.emplace("Idempotency-Key", "engines-" + std::to_string(client) + "-" + std::to_string(i));
    auto r = c.Post("/api/v1/sales", h, body, "application/json");
    return r && r->status == 201;
  });

  for (auto& s : services) {
    s->stop();
    s->wait();
  }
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
  std::printf("\nPOST /sales by storage engine (%d clients spread over the instances):\n", clients);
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
  std::printf("  %-28s %9.2f  (goal >= 1.5)\n", "PostgreSQL two / one rate",
              got[2].per_second / got[1].per_second);
  std::printf("  %-28s %9.2f  (goal <= 2.0)\n", "PostgreSQL one / SQLite p95",
              got[1].p95_ms / got[0].p95_ms);
}

}  // namespace mv::bench
