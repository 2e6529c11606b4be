// A shop that outgrew SQLite moves to PostgreSQL: its data directory is copied
// into an empty PostgreSQL database, and the service then answers the same
// lists and figures from there. Runs where a PostgreSQL server is given
// (MV_TEST_DATABASE_URL), as `make test` does.
#include <gtest/gtest.h>

#include <string>

#include "features/audit/audit.h"
#include "features/family.h"
#include "storage/export/sqlite_to_postgres.h"
#include "storage/postgres/pg_db.h"
#include "storage/postgres/pg_store.h"
#include "storage/store.h"
#include "test_support.h"

namespace mv::test {
namespace {

class ExportToPostgres : public ServiceTest {
 protected:
  void SetUp() override {
    if (!on_postgres()) GTEST_SKIP() << "needs a PostgreSQL server: set MV_TEST_DATABASE_URL";
    ServiceTest::SetUp();
    // The shop starts on SQLite in its data directory, as every shop does.
    restart([](app::Options& o) { o.database_url.reset(); });
    biz_ = register_business("export");
    token_ = biz_.owner.access;
  }

  std::string sqlite_file() const { return dir_->path() + "/mercavolt.db"; }

  std::vector<storage::exporting::CopiedTable> export_to(const std::string& url) {
    return storage::exporting::copy_sqlite_to_postgres(sqlite_file(), features::sqlite_engine(),
                                                       url, features::pg_engine());
  }

  std::string add_item(const std::string& name, int quantity, int price) {
    Reply r = api_->post("/api/v1/inventory",
                         {{"name", name},
                          {"branchId", biz_.first_branch_id},
                          {"totalQuantity", quantity},
                          {"sellingPricePerPiece", price}},
                         token_);
    EXPECT_EQ(r.status, 201) << r.raw;
    return r.body["data"]["_id"];
  }

  json sell(const std::string& item, double quantity, double price, const json& extra) {
    json lines = json::array({{{"itemId", item},
                               {"quantity", quantity},
                               {"packageType", "piece"},
                               {"sellingPrice", price},
                               {"discount", 0}}});
    Reply r = api_->post("/api/v1/sales", cash_sale(biz_.first_branch_id, lines, extra), token_);
    EXPECT_EQ(r.status, 201) << r.raw;
    return r.body["data"];
  }

  // What the owner sees, read through the API.
  json figures() {
    json out;
    for (const char* path :
         {"/api/v1/inventory", "/api/v1/sales", "/api/v1/customers", "/api/v1/branches",
          "/api/v1/users", "/api/v1/business/profile", "/api/v1/audit-logs?limit=100"}) {
      Reply r = api_->get(path, token_);
      EXPECT_EQ(r.status, 200) << path << " " << r.raw;
      out[path] = r.body;
    }
    for (const auto& debt : debts_) {
      Reply r = api_->get("/api/v1/debts/" + debt, token_);
      EXPECT_EQ(r.status, 200) << r.raw;
      out["debt " + debt] = r.body;
    }
    Reply metrics = api_->get("/api/v1/branches/" + biz_.first_branch_id + "/metrics", token_);
    EXPECT_EQ(metrics.status, 200) << metrics.raw;
    out["metrics"] = metrics.body;
    return out;
  }

  Registered biz_;
  std::string token_;
  std::vector<std::string> debts_;
};

TEST_F(ExportToPostgres, TheServiceAnswersTheSameListsAndFiguresAfterTheMove) {
  std::string rice = add_item("Rice 50kg", 40, 52000);
  std::string oil = add_item("Groundnut oil", 12, 3850);
  sell(rice, 2.25, 52000, json::object());
  json debt_sale = sell(oil, 3, 3850,
                        {{"paymentMethod", "partial"},
                         {"amountPaid", 5000.50},
                         {"customerName", "Ada Obi"},
                         {"customerPhone", "0803 222 3333"}});
  debts_.push_back(debt_sale["debtId"]["_id"]);
  Reply adjusted =
      api_->post("/api/v1/inventory/" + oil + "/adjust-stock",
                 {{"adjustmentType", "decrease"}, {"quantity", 1}, {"reason", "damaged"}}, token_);
  EXPECT_EQ(adjusted.status / 100, 2) << adjusted.raw;
  json before = figures();

  service_.reset();
  TestDatabase target;
  auto copied = export_to(target.url());
  int64_t sale_rows = 0;
  for (const auto& t : copied) {
    if (t.name == "sales") sale_rows = t.rows;
  }
  EXPECT_EQ(sale_rows, 2);

  restart([&](app::Options& o) { o.database_url = target.url(); });
  EXPECT_EQ(figures(), before);
  // The owner signs in with the same password, and the shop goes on selling
  // with the next invoice number.
  Session again = login(biz_.email, kStrongPassword);
  token_ = again.access;
  json next = sell(rice, 1, 52000, json::object());
  EXPECT_EQ(next["invoiceNo"], "INV-0003") << next.dump();
  // The audit record came across whole, and its chains go on from where they
  // stopped: the new sale's entry links to the copied ones.
  EXPECT_EQ(api_->get("/api/v1/audit-logs?limit=1", token_).body["data"][0].value("action", ""),
            "CREATE_SALE");
  storage::postgres::PgStore copied_store(target.url(), features::pg_engine());
  auto chains = domain::verify_audit_chains(copied_store);
  ASSERT_FALSE(chains.empty());
  for (const auto& chain : chains) {
    EXPECT_FALSE(chain.broken_at) << chain.business_id << ": " << chain.problem;
    EXPECT_GT(chain.checked, 5) << chain.business_id;
  }
}

TEST_F(ExportToPostgres, RefusesADatabaseThatIsNotEmptyAndWritesNothing) {
  add_item("Rice 50kg", 40, 52000);
  service_.reset();

  TestDatabase used;
  export_to(used.url());
  // Once copied, the same database is no longer empty.
  try {
    export_to(used.url());
    ADD_FAILURE() << "a second export into the same database went ahead";
  } catch (const storage::StorageError& e) {
    EXPECT_NE(std::string(e.what()).find("not empty"), std::string::npos) << e.what();
  }

  TestDatabase foreign;
  {
    storage::postgres::Db db(foreign.url());
    db.exec("CREATE TABLE ledger (id int); INSERT INTO ledger VALUES (1)");
  }
  try {
    export_to(foreign.url());
    ADD_FAILURE() << "an export into another program's database went ahead";
  } catch (const storage::StorageError& e) {
    EXPECT_NE(std::string(e.what()).find("not empty"), std::string::npos) << e.what();
  }
  storage::postgres::Db db(foreign.url());
  storage::postgres::Query tables(
      db, "SELECT count(*) FROM information_schema.tables WHERE table_schema = current_schema()");
  tables.next();
  EXPECT_EQ(tables.int64(0), 1) << "the refused export created tables";
}

}  // namespace
}  // namespace mv::test
