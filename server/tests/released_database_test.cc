// A database written by the released service (0.2.3), when the migrations of
// the whole service were numbered in one sequence, opens with the families'
// migrations: its record is carried over, nothing runs twice or is skipped,
// and its records are read and added to as before. The fixture is the SQL
// dump of that database (fixtures/make_released_db.py says how it was made).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "features/family.h"
#include "storage/sqlite/sqlite_db.h"
#include "test_support.h"

namespace mv {
namespace {

using test::json;
using test::Reply;

constexpr const char* kOwner = "owner-released@example.ng";
// When the released service applied its migrations (schema_migrations.applied_at).
constexpr int64_t kReleasedAppliedAt = 1797364011;

std::string fixture_text() {
  std::ifstream in(std::string(MV_FIXTURES_DIR) + "/released-0.2.3.sql");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ReleasedDatabase : public test::ServiceTest {
 protected:
  // Replaces the fresh database with the released one and starts again on it.
  void SetUp() override {
    if (test::on_postgres()) GTEST_SKIP() << "a SQLite file written by an earlier release";
    ServiceTest::SetUp();
    service_.reset();
    const std::string db = dir_->path() + "/mercavolt.db";
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db + suffix);
    std::string dump = fixture_text();
    ASSERT_FALSE(dump.empty());
    {
      storage::sqlite::Db loaded(db);
      loaded.exec(dump.c_str());
    }
    restart([](app::Options&) {});
    token_ = login(kOwner, test::kStrongPassword).access;
  }

  json item() {
    Reply r = api_->get("/api/v1/inventory?search=Golden", token_);
    EXPECT_EQ(r.status, 200) << r.raw;
    EXPECT_EQ(r.body["data"].size(), 1u) << r.raw;
    return r.body["data"].empty() ? json() : r.body["data"][0];
  }

  json sales() {
    Reply r = api_->get("/api/v1/sales", token_);
    EXPECT_EQ(r.status, 200) << r.raw;
    return r.body;
  }

  std::string token_;
};

TEST_F(ReleasedDatabase, ItsItemAndSaleAreReadAndANewSaleIsTaken) {
  ASSERT_FALSE(token_.empty());
  json rice = item();
  EXPECT_EQ(rice["name"], "Golden Penny Rice 5kg");
  EXPECT_EQ(rice["quantityInPiece"], 18);  // 20 stocked, 2 sold by the released service

  json before = sales();
  ASSERT_EQ(before["meta"]["total"], 1);
  EXPECT_EQ(before["data"][0]["invoiceNo"], "INV-0001");
  EXPECT_EQ(before["data"][0]["totalAmount"], 17000);

  std::string branch = rice["branchId"]["_id"];
  Reply sold = api_->post("/api/v1/sales",
                          test::cash_sale(branch, json::array({{{"itemId", rice["_id"]},
                                                                {"quantity", 3},
                                                                {"packageType", "piece"},
                                                                {"sellingPrice", 8500},
                                                                {"discount", 0}}})),
                          token_);
  ASSERT_EQ(sold.status, 201) << sold.raw;
  EXPECT_EQ(sold.body["data"]["invoiceNo"], "INV-0002");
  EXPECT_EQ(item()["quantityInPiece"], 15);
  EXPECT_EQ(sales()["meta"]["total"], 2);
}

TEST_F(ReleasedDatabase, ItsMigrationRecordIsCarriedOverAndNothingRunsAgain) {
  std::set<std::pair<std::string, int64_t>> known;
  std::set<std::pair<std::string, int64_t>> released;
  const auto engine = features::sqlite_engine();
  for (const auto& family : engine.migrations()) {
    for (const auto& m : family.migrations) {
      known.emplace(family.family, m.version);
      if (m.released_as != 0) released.emplace(family.family, m.version);
    }
  }
  storage::sqlite::Db db(dir_->path() + "/mercavolt.db");
  std::set<std::pair<std::string, int64_t>> recorded;
  storage::sqlite::Query q(db, "SELECT family, version, applied_at FROM family_migrations");
  while (q.next()) {
    recorded.emplace(q.text(0), q.int64(1));
    // Every migration of the fixture was applied by the released service; a
    // later time here would mean it ran again. Migrations added since run now.
    if (released.count({q.text(0), q.int64(1)}) != 0) {
      EXPECT_EQ(q.int64(2), kReleasedAppliedAt) << q.text(0) << " " << q.int64(1);
    } else {
      EXPECT_GT(q.int64(2), kReleasedAppliedAt) << q.text(0) << " " << q.int64(1);
    }
  }
  EXPECT_EQ(recorded, known);
  storage::sqlite::Query old(db, "SELECT 1 FROM sqlite_master WHERE name = 'schema_migrations'");
  EXPECT_FALSE(old.next());
}

}  // namespace
}  // namespace mv
