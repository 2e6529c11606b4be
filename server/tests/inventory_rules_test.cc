// Inventory rules that need no running service: barcode check digits and
// generation, the label's price text, days to expiry and the item reader.
#include <gtest/gtest.h>

#include <set>

#include "domain/crypto.h"
#include "domain/errors.h"
#include "features/family.h"
#include "features/inventory/inventory.h"
#include "features/inventory/inventory_barcode.h"
#include "features/inventory/inventory_label.h"
#include "features/inventory/inventory_requests.h"
#include "storage/sqlite/migrations.h"
#include "storage/sqlite/sqlite_db.h"
#include "test_support.h"

namespace mv {
namespace {

// The check digit brings the weighted sum up to a multiple of ten, with weights 1 and 3
// alternating from the left. For 4006381333931 the first twelve digits give 20 + 3 × 23 = 89, so
// the last must be 1. Changing it to 2 is the smallest possible error and has to be caught.
TEST(InventoryBarcodes, CheckDigitsFollowTheGs1Weighting) {
  struct Case {
    const char* code;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"4006381333931", true},                             // a retail EAN-13
      {"5901234123457", true},   {"2000000000015", true},  // in-store range
      {"4006381333932", false},                            // wrong check digit
      {"400638133393", false},                             // 12 digits
      {"40063813339311", false}, {"40063813339a1", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(domain::is_valid_ean13(c.code), c.valid) << c.code;
  EXPECT_TRUE(domain::is_in_store_ean13("2000000000015"));
  EXPECT_FALSE(domain::is_in_store_ean13("4006381333931"));
}

// A storable code need not be an EAN-13: letters, digits, a hyphen and an underscore pass. The
// refused ones hold characters that would split a URL path or need escaping in it, and the empty
// code would leave no path segment at all.
TEST(InventoryBarcodes, StorableCodesAreWhatALookupPathCanCarry) {
  for (const char* ok : {"5012345678900", "ABC-123_x", "A"}) {
    EXPECT_TRUE(domain::is_storable_barcode(ok)) << ok;
  }
  for (const char* bad : {"", "with space", "a/b", "a.b", "%2F", "\xE2\x82\xA6"}) {
    EXPECT_FALSE(domain::is_storable_barcode(bad)) << bad;
  }
  // The length limit is tested on both sides: 64 characters pass and 65 do not.
  EXPECT_TRUE(domain::is_storable_barcode(std::string(64, '7')));
  EXPECT_FALSE(domain::is_storable_barcode(std::string(65, '7')));
}

TEST(InventoryBarcodes, GenerationSkipsTakenCodesAndGivesUpWhenAllAreTaken) {
  domain::init_crypto();
  std::set<std::string> offered;
  // The callback answers whether a code is already taken. It inserts before it looks at the size,
  // so the sizes 1, 2 and 3 say taken and 4 says free. A set keeps distinct codes only, so a
  // repeated offer would not bring the search any nearer to its end.
  std::string code = domain::new_in_store_barcode([&](const std::string& c) {
    offered.insert(c);
    return offered.size() < 4;  // the first three are taken
  });
  EXPECT_EQ(offered.size(), 4u);
  // The code returned must be one the callback was asked about, not one made up after the last
  // check.
  EXPECT_EQ(offered.count(code), 1u);
  EXPECT_TRUE(domain::is_in_store_ean13(code));
  EXPECT_EQ(code.substr(0, 2), "20");

  try {
    // With every code taken the generator must stop by itself. One that retried without a limit
    // would hang here rather than fail.
    domain::new_in_store_barcode([](const std::string&) { return true; });
    FAIL() << "a full range must be refused";
  } catch (const domain::DomainError& e) {
    EXPECT_EQ(e.kind(), domain::ErrorKind::kConflict);
  }
}

// Amounts go in as whole kobo, a hundred to the naira: 125000 reads as 1,250 and 8333 as 83.33.
// The decimals are dropped when the kobo part is zero, and a minus stands before the currency
// sign.
TEST(InventoryLabels, PricesReadAsNairaWithGroupingAndKoboOnlyWhenPresent) {
  // The sign's bytes sit in a literal of their own because a hex escape takes in every hex digit
  // after it. Joined to the text, the digits of the amount would be read as part of the last byte.
  const std::vector<std::pair<int64_t, std::string>> cases = {
      {0,
       "\xE2\x82\xA6"
       "0"},
      {125000,
       "\xE2\x82\xA6"
       "1,250"},
      {8333,
       "\xE2\x82\xA6"
       "83.33"},
      {100000050,
       "\xE2\x82\xA6"
       "1,000,000.50"},
      {-500,
       "-\xE2\x82\xA6"
       "5"},
  };
  for (const auto& [kobo, text] : cases) EXPECT_EQ(labels::naira_text({kobo}), text) << kobo;
}

TEST(InventoryExpiry, DaysRemainingCountWholeUtcDays) {
  // Noon is chosen so that the time of day has to be ignored. From here to midnight on 2024-03-08
  // is six and a half days, yet the answer must be 7, and an item that expires today must give 0
  // and not a negative figure.
  const int64_t noon_2024_03_01 = 1709294400000;  // 2024-03-01T12:00:00Z
  EXPECT_EQ(domain::days_remaining("2024-03-01", noon_2024_03_01), 0);
  EXPECT_EQ(domain::days_remaining("2024-03-08", noon_2024_03_01), 7);
  EXPECT_EQ(domain::days_remaining("2024-02-28", noon_2024_03_01), -2);  // leap year
  // A missing date and one that can't be parsed give the same empty result, so callers need no
  // separate error path.
  EXPECT_EQ(domain::days_remaining(std::nullopt, noon_2024_03_01), std::nullopt);
  EXPECT_EQ(domain::days_remaining("soon", noon_2024_03_01), std::nullopt);
}

// The reader's refusals, each with the message the form will show.
TEST(InventoryRequests, ItemBodiesAreReadStrictly) {
  using nlohmann::json;
  struct Case {
    json body;
    std::string expected_problem;  // empty: accepted
  };
  // The smallest body the reader accepts on creation. Each case below adds to it, so a refusal can
  // only come from what the case added.
  const json base = {{"name", "Peak Milk"}, {"branchId", "b1"}};
  // Works on a copy of the base. The update replaces members of the same name and adds the others.
  auto with = [&](const json& extra) {
    json b = base;
    b.update(extra);
    return b;
  };
  // Quantities go in steps of a quarter: 2.25 is nine quarters, while 2.3 would be 9.2. Prices
  // must come to whole kobo: 83.33 is 8333, while 1.005 would be 100.5. An explicit null is
  // accepted for the barcode fields.
  const std::vector<Case> cases = {
      {base, ""},
      {with({{"quantityInPiece", 2.25}, {"sellingPricePerPiece", 83.33}}), ""},
      {with({{"barcode", nullptr}, {"barcodeSource", nullptr}}), ""},
      {json{{"branchId", "b1"}}, "name is required"},
      {with({{"quantityInPiece", 2.3}}), "quantityInPiece must be a whole number of quarters"},
      {with({{"sellingPricePerPiece", 1.005}}), "sellingPricePerPiece must be an amount in naira"},
      {with({{"buyingPricePerCarton", -1}}), "buyingPricePerCarton must not be negative"},
      {with({{"itemsPerBox", -4}}), "itemsPerBox must be from 0"},
      {with({{"barcodeSource", "SCANNER"}}), "barcodeSource must be one of"},
      {with({{"expiryDate", "31/12/2024"}}), "expiryDate must be a date"},
      {with({{"_pendingSync", true}}), "_pendingSync is not an accepted field"},
  };
  for (const auto& c : cases) {
    // Both outcomes are checked. A body that is read must have no expected problem, and a refused
    // one must have one. That second check has to stop the test, because an empty text is a prefix
    // of any message and would match below.
    try {
      validation::read_item(c.body, /*creating=*/true);
      EXPECT_EQ(c.expected_problem, "") << c.body.dump();
    } catch (const domain::DomainError& e) {
      ASSERT_NE(c.expected_problem, "") << c.body.dump() << ": " << e.what();
      bool found = false;
      // Searching backwards from position 0 can only match at the start, so this is a prefix test.
      // The expected texts may therefore leave out the end of a message.
      for (const auto& m : e.messages()) found |= m.rfind(c.expected_problem, 0) == 0;
      EXPECT_TRUE(found) << c.expected_problem << " not in " << json(e.messages()).dump();
    }
  }
}

TEST(InventoryRequests, EmptyBarcodeTextMeansNone) {
  // The body is read as an edit, so the missing name is no problem. The result has two layers: the
  // outer optional says the field was sent, the inner one whether it holds a code. Blank text must
  // set the outer and leave the inner empty, which an edit can tell apart from a field left out.
  auto in = validation::read_item({{"barcode", "  "}, {"barcodeSource", "MANUFACTURER"}}, false);
  ASSERT_TRUE(in.barcode.has_value());
  EXPECT_FALSE(in.barcode->has_value());
}

// Items stored before the search index was split by business are found by it
// afterwards: the migration indexes them again.
TEST(InventoryStorage, ItemsStoredBeforeTheIndexChangedAreStillFound) {
  test::TempDir dir;
  storage::sqlite::Db db(dir.path() + "/old.db");
  // The file as the service left it when its migrations were numbered in one
  // sequence and it knew three of them.
  db.exec("CREATE TABLE schema_migrations (version INTEGER PRIMARY KEY, applied_at INTEGER)");
  const auto engine = features::sqlite_engine();
  // Migrations are grouped by family, but the old file numbered them in one sequence. Going
  // through the numbers on the outside and the families inside applies them in that old order, and
  // each number is recorded so that the file looks like one already in service.
  for (int number = 1; number <= 3; ++number) {
    for (const auto& family : engine.migrations()) {
      for (const auto& m : family.migrations) {
        if (m.released_as != number) continue;
        db.exec(m.sql);
        storage::sqlite::Query(db,
                               "INSERT INTO schema_migrations(version, applied_at) VALUES (?, 0)")
            .bind(number)
            .run();
      }
    }
  }
  // The rows go in after the old migrations and before the new ones, so whatever the search finds
  // later was carried over by the migration. The business comes first, then its branch, then the
  // items that refer to both.
  db.exec(
      "INSERT INTO businesses(id, name, email, phone, business_type, created_at) "
      "VALUES ('b1', 'Shop', 'e', 'p', 'POS', 0)");
  db.exec(
      "INSERT INTO branches(id, business_id, branch_name, location, created_at, updated_at) "
      "VALUES ('br1', 'b1', 'Main', 'Here', 0, 0)");
  db.exec(
      "INSERT INTO inventory_items(id, business_id, branch_id, name, created_at, updated_at) "
      "VALUES ('i1', 'b1', 'br1', 'Peak Milk Tin', 0, 0), ('i2', 'b1', 'br1', 'Milo', 0, 0)");
  db.exec(
      "INSERT INTO inventory_items(id, business_id, branch_id, name, created_at, updated_at, "
      "deleted_at) VALUES ('i3', 'b1', 'br1', 'Peak Milk Old', 0, 0, 5)");

  storage::sqlite::migrate(db, engine.migrations());

  storage::sqlite::Query q(db,
                           "SELECT COUNT(*) FROM inventory_search WHERE inventory_search MATCH ?");
  // The inner quotes make this a phrase for the full-text search. The letters lie inside a word,
  // so the row is found only if the rebuilt index matches parts of words.
  q.bind("\"ilk\"");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.int64(0), 1);  // the live Peak Milk only; Milo has no "ilk", the old one is gone
}

}  // namespace
}  // namespace mv
