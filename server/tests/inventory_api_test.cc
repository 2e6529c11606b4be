// The /inventory routes against a real service and database: items with their
// packages, search, barcodes and labels, stock adjustments and their history,
// rights and tenancy.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>

#include "domain/crypto.h"
#include "features/inventory/inventory.h"
#include "features/inventory/inventory_barcode.h"
#include "storage/store.h"
#include "test_support.h"

namespace mv::test {
namespace {

// Each test starts with a newly registered business that has one branch and one category, "Dairy".
// The helpers act as its owner, and a test replaces only the fields it cares about.
class InventoryApi : public ServiceTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, because the lines after it already send requests to the
    // service.
    ServiceTest::SetUp();
    biz_ = register_business("stock");
    token_ = biz_.owner.access;
    category_ = api_->post("/api/v1/categories/business", {{"name", "Dairy"}}, token_)
                    .body["data"]
                    .value("_id", "");
  }

  // A complete item whose numbers agree: 2 cartons of 12 and 6 loose pieces make the total of 30.
  // Changing one of them through extra does not adjust the others.
  json item_body(const std::string& name, const json& extra = json::object()) {
    json body = {{"name", name},
                 {"branchId", biz_.first_branch_id},
                 {"category", category_},
                 {"size", "400g"},
                 {"totalQuantity", 30},
                 {"quantityInCarton", 2},
                 {"itemsPerCarton", 12},
                 {"piecesPerCarton", 12},
                 {"buyingPricePerCarton", 9000},
                 {"sellingPricePerCarton", 12000},
                 {"quantityInPiece", 6},
                 {"buyingPricePerPiece", 750},
                 {"sellingPricePerPiece", 1250},
                 {"barcode", nullptr},
                 {"barcodeSource", nullptr}};
    // Replaces whole top-level fields, so a test can swap the branch, category or barcode by
    // naming just that field.
    body.update(extra);
    return body;
  }

  // Creates an item as the owner and returns it as the service shows it. A refusal is reported
  // with the raw answer, but the calling test goes on.
  json create(const std::string& name, const json& extra = json::object()) {
    Reply r = api_->post("/api/v1/inventory", item_body(name, extra), token_);
    EXPECT_EQ(r.status, 201) << r.raw;
    return r.body["data"];
  }

  // The query comes with its leading "?", or empty for the plain list. Returns the whole body, so
  // that tests can read "meta" as well as the rows.
  json list(const std::string& query) {
    Reply r = api_->get("/api/v1/inventory" + query, token_);
    EXPECT_EQ(r.status, 200) << r.raw;
    return r.body;
  }

  // Keeps the order of the rows, so comparing the result checks the sorting as well as the
  // content.
  static std::vector<std::string> names(const json& page) {
    std::vector<std::string> out;
    for (const auto& row : page["data"]) out.push_back(row.value("name", ""));
    return out;
  }

  Registered biz_;
  std::string token_;
  std::string category_;
};

TEST_F(InventoryApi, AnItemKeepsItsPackagesExactlyAndEmbedsItsBranchAndCategory) {
  // The total is stored as sent, not worked out from the packages: 2 cartons of 12 and 2.25 pieces
  // would be 26.25, yet 30 is expected below. 2.25 and 83.33 must come back without rounding.
  json made = create("Peak Milk", {{"quantityInPiece", 2.25}, {"sellingPricePerPiece", 83.33}});
  EXPECT_EQ(made["branchId"]["branchName"],
            biz_.owner.user["business"]["branches"][0]["branchName"]);
  // The category was sent as a bare id and comes back as an object with its name.
  EXPECT_EQ(made["category"], (json{{"_id", category_}, {"name", "Dairy"}}));
  EXPECT_EQ(made["quantityInPiece"], 2.25);
  EXPECT_EQ(made["sellingPricePerPiece"], 83.33);
  EXPECT_EQ(made["piecesPerCarton"], 12);
  // Rolls were never sent, so their count reads as 0 rather than null or missing.
  EXPECT_EQ(made["quantityInRoll"], 0);
  EXPECT_EQ(made["totalQuantity"], 30);
  EXPECT_TRUE(made["barcode"].is_null());

  // An update replaces what it sends and keeps the rest.
  std::string id = made["_id"];
  // Only the name and total are sent. The carton price checked below stands for the fields that
  // must stay as they were.
  Reply u = api_->patch("/api/v1/inventory/" + id,
                        {{"name", "Peak Milk 380g"}, {"totalQuantity", 28}}, token_);
  ASSERT_EQ(u.status, 200) << u.raw;
  EXPECT_EQ(u.body["data"]["name"], "Peak Milk 380g");
  EXPECT_EQ(u.body["data"]["totalQuantity"], 28);
  EXPECT_EQ(u.body["data"]["sellingPricePerCarton"], 12000);

  // A category that names nothing of the business is kept and shown as it came.
  json loose = create("Loose rice", {{"category", "grains"}});
  EXPECT_EQ(loose["category"], "grains");
}

// Four items that differ in branch, category and barcode, so each filter has something to leave
// out.
TEST_F(InventoryApi, ListsFilterSearchAndPage) {
  Reply second =
      api_->post("/api/v1/branches", {{"branchName", "Yaba"}, {"location", "Lagos"}}, token_);
  std::string yaba = second.body["data"]["_id"];
  // The order of creation matters: lists show the newest first, so the first item made here is the
  // last one in every expected list.
  create("Peak Milk Tin");
  create("Milo Refill",
         {{"branchId", yaba}, {"barcode", "5012345678900"}, {"barcodeSource", "MANUFACTURER"}});
  // No code is sent, only the source. The service picks a code itself, which is why this item
  // counts as having a barcode below.
  create("Golden Penny Semovita",
         {{"category", "grains"}, {"barcodeSource", "MERCAVOLT_GENERATED"}});
  create("Indomie Chicken");

  EXPECT_EQ(names(list("")), (std::vector<std::string>{"Indomie Chicken", "Golden Penny Semovita",
                                                       "Milo Refill", "Peak Milk Tin"}));
  // With no paging asked for, the page is 1 and the limit 20, so four items fit on one page.
  EXPECT_EQ(list("")["meta"], (json{{"total", 4}, {"page", 1}, {"lastPage", 1}, {"limit", 20}}));
  struct Case {
    std::string query;
    std::vector<std::string> expected;
  };
  // "mi" is found inside Indomie, Milo and Milk, but not in Semovita. %22 is a quote mark and %25
  // a percent sign; no name holds either, so they must match nothing instead of acting as search
  // operators or wildcards. The last case shows that an empty filter counts as no filter.
  const std::vector<Case> cases = {
      {"?search=milk", {"Peak Milk Tin"}},  // indexed substring, any case
      {"?search=ILO", {"Milo Refill"}},
      {"?search=mi", {"Indomie Chicken", "Milo Refill", "Peak Milk Tin"}},  // short: scanned
      {"?search=5012345", {"Milo Refill"}},                                 // by barcode
      {"?search=%22milk", {}},  // query syntax is just text
      {"?search=100%25", {}},
      {"?branchId=" + yaba, {"Milo Refill"}},
      {"?category=grains", {"Golden Penny Semovita"}},
      {"?barcodeStatus=added", {"Golden Penny Semovita", "Milo Refill"}},
      {"?barcodeStatus=missing", {"Indomie Chicken", "Peak Milk Tin"}},
      {"?barcodeSource=MANUFACTURER", {"Milo Refill"}},
      {"?search=&category=&branchId=",
       {"Indomie Chicken", "Golden Penny Semovita", "Milo Refill", "Peak Milk Tin"}},
  };
  for (const auto& c : cases) EXPECT_EQ(names(list(c.query)), c.expected) << c.query;

  // Four items at three a page make two pages, and the second holds only the oldest item.
  json page2 = list("?page=2&limit=3");
  EXPECT_EQ(names(page2), (std::vector<std::string>{"Peak Milk Tin"}));
  EXPECT_EQ(page2["meta"], (json{{"total", 4}, {"page", 2}, {"lastPage", 2}, {"limit", 3}}));
  // An unknown filter value or too large a limit is refused, not ignored or cut down to something
  // allowed.
  EXPECT_EQ(api_->get("/api/v1/inventory?barcodeStatus=maybe", token_).status, 400);
  EXPECT_EQ(api_->get("/api/v1/inventory?limit=500", token_).status, 400);
}

TEST_F(InventoryApi, ASearchOfThreeLettersOrMoreIgnoresTheCaseOfAccentedLettersToo) {
  // Latte is made after Noir, so it comes first where both match.
  create("Crème Éclair");
  create("Café Noir");
  create("Cafe Latte");
  struct Case {
    std::string query;  // percent-encoded UTF-8
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"?search=%C3%A9CLAIR", {"Crème Éclair"}},  // éCLAIR
      {"?search=CR%C3%88ME", {"Crème Éclair"}},   // CRÈME
      {"?search=CAF%C3%89", {"Café Noir"}},       // CAFÉ: the accent still counts
      {"?search=caf", {"Cafe Latte", "Café Noir"}},
  };
  // The total is checked along with the rows: CAFÉ must count 1, while caf must count 2.
  for (const auto& c : cases) {
    json page = list(c.query);
    EXPECT_EQ(names(page), c.expected) << c.query;
    EXPECT_EQ(page["meta"]["total"], c.expected.size()) << c.query;
  }
}

TEST_F(InventoryApi, ADeletedItemLeavesListsSearchAndLookup) {
  json item =
      create("Bournvita", {{"barcode", "4006381333931"}, {"barcodeSource", "MANUFACTURER"}});
  std::string id = item["_id"];
  // Found before the deletion, so the 404 below can only come from the deletion.
  EXPECT_EQ(api_->get("/api/v1/inventory/lookup/barcode/4006381333931", token_).status, 200);
  ASSERT_EQ(api_->del("/api/v1/inventory/" + id, token_).status, 200);
  EXPECT_EQ(list("?search=bournvita")["meta"]["total"], 0);
  EXPECT_EQ(api_->get("/api/v1/inventory/lookup/barcode/4006381333931", token_).status, 404);
  // Deleting the item a second time finds nothing.
  EXPECT_EQ(api_->del("/api/v1/inventory/" + id, token_).status, 404);
  // Its code is free again.
  create("Bournvita 2", {{"barcode", "4006381333931"}, {"barcodeSource", "MANUFACTURER"}});
}

// Pages past the middle are read from the end of the list, and the totals
// of the whole list and of a branch come from counts kept as items are added,
// removed and moved: each page must be its slice of the whole, and the totals
// must follow.
TEST_F(InventoryApi, EveryPageIsItsSliceOfTheWholeListAndTheTotalsFollowRemovalsAndMoves) {
  Reply second =
      api_->post("/api/v1/branches", {{"branchName", "Yaba"}, {"location", "Lagos"}}, token_);
  std::string yaba = second.body["data"]["_id"];
  // ids[i] belongs to "Item i", so the steps below can pick items by number.
  std::vector<std::string> ids;
  ids.reserve(11);
  for (int i = 0; i < 11; ++i) ids.push_back(create("Item " + std::to_string(i))["_id"]);
  // Reads the list once in a single page of up to 100, then again in small pages, and expects the
  // joined pages to equal it: no row missing, repeated or out of order. Each page must also report
  // the full total.
  auto check_pages = [&](const std::string& filter, int64_t total) {
    json whole = list("?limit=100" + filter);
    ASSERT_EQ(whole["meta"]["total"], total) << filter;
    // With 11 items, 1 gives a page per item and 11 puts them all on one page, while 3 and 4 leave
    // a last page that is partly filled.
    for (int limit : {1, 3, 4, 11}) {
      std::vector<std::string> joined;
      // Goes at least one page past the end. For 11 items at 3 a page it reads 5 pages: four with
      // rows and a fifth that must be empty but still report the total.
      for (int page = 1; page <= total / limit + 2; ++page) {
        json p = list("?page=" + std::to_string(page) + "&limit=" + std::to_string(limit) + filter);
        EXPECT_EQ(p["meta"]["total"], total) << filter << " limit " << limit;
        for (const auto& n : names(p)) joined.push_back(n);
      }
      EXPECT_EQ(joined, names(whole)) << filter << " limit " << limit;
    }
  };
  check_pages("", 11);
  // Removes one item, moves one and changes the quantity of another. Only the removal may lower
  // the total of the whole list, from 11 to 10; a plain edit must not disturb any count.
  ASSERT_EQ(api_->del("/api/v1/inventory/" + ids[3], token_).status, 200);
  ASSERT_EQ(api_->patch("/api/v1/inventory/" + ids[7], {{"branchId", yaba}}, token_).status, 200);
  ASSERT_EQ(api_->patch("/api/v1/inventory/" + ids[8], {{"totalQuantity", 3}}, token_).status, 200);
  check_pages("", 10);
  // Eleven items less the one removed and the one moved leave 9 here, and the moved one is alone
  // in Yaba.
  check_pages("&branchId=" + biz_.first_branch_id, 9);
  check_pages("&branchId=" + yaba, 1);
  // Deletes the item that was moved. The count to go down is that of Yaba, where the item is now,
  // not that of the branch it was created in.
  ASSERT_EQ(api_->del("/api/v1/inventory/" + ids[7], token_).status, 200);
  check_pages("&branchId=" + yaba, 0);
  check_pages("", 9);
}

// A deep page starts in the block of items its kept counts point to. With
// thousands of items over two branches, some removed and some moved, every
// page read that way must still be its slice of the whole list.
TEST_F(InventoryApi, DeepPagesOfALongListAreTheirSlicesAfterRemovalsAndMoves) {
  Reply second =
      api_->post("/api/v1/branches", {{"branchName", "Yaba"}, {"location", "Lagos"}}, token_);
  std::string yaba = second.body["data"]["_id"];
  constexpr int kItems = 3000;
  std::vector<std::string> ids;
  ids.reserve(kItems);
  // The rows go straight into storage in one transaction, since creating 3000 items one request at
  // a time would be slow. The removals and moves below do go through the routes, so the kept
  // counts are changed the usual way.
  service_->store().write([&](storage::Tx& tx) {
    for (int i = 0; i < kItems; ++i) {
      storage::InventoryItemRow r;
      r.id = domain::new_id();
      r.business_id = biz_.business_id;
      // Every third item goes to Yaba: 1000 there and 2000 in the first branch, mixed along the
      // whole list.
      r.branch_id = i % 3 == 0 ? yaba : biz_.first_branch_id;
      char name[16];
      std::snprintf(name, sizeof name, "Item %04d", i);
      r.name = name;
      // Each item is a millisecond newer than the one before it, so the order is fixed and the
      // highest number comes first.
      r.created_at = r.updated_at = 1700000000000 + i;
      tx.get<storage::InventoryRepo>().insert(r);
      ids.push_back(r.id);
    }
  });
  // Takes out both ends of the list and some items between. Items 0 and 1500 are in Yaba, the
  // other four in the first branch.
  std::set<int> removed = {0, 1022, 1024, 1500, 2048, 2999};
  for (int i : removed) ASSERT_EQ(api_->del("/api/v1/inventory/" + ids[i], token_).status, 200);
  for (int i : {5, 1100, 2500})  // moved from the first branch to Yaba
    ASSERT_EQ(api_->patch("/api/v1/inventory/" + ids[i], {{"branchId", yaba}}, token_).status, 200);
  // Newest first, as the list shows them: {name, in Yaba}.
  std::vector<std::pair<std::string, bool>> live;
  // The expected list is worked out here from the numbers alone, so a mistake in the service's own
  // full list could not hide one in its pages.
  for (int i = kItems - 1; i >= 0; --i) {
    if (removed.count(i)) continue;
    char name[16];
    std::snprintf(name, sizeof name, "Item %04d", i);
    live.emplace_back(name, i % 3 == 0 || i == 5 || i == 1100 || i == 2500);
  }
  // Checks chosen pages against slices of the expected list. At most one of the two flags is set,
  // and it must agree with the branch in the filter; with neither, the whole list is expected.
  auto expect_pages = [&](const std::string& filter, bool yaba_only, bool first_only) {
    std::vector<std::string> expected;
    for (const auto& [name, in_yaba] : live)
      if ((!yaba_only || in_yaba) && (!first_only || !in_yaba)) expected.push_back(name);
    const auto total = static_cast<int64_t>(expected.size());
    for (int limit : {7, 20, 100}) {
      // Rounds up, so a partly filled page counts: 2994 items at 20 a page give 3013 / 20 = 150
      // pages.
      const int64_t last = (total + limit - 1) / limit;
      // The first page, one a third of the way in, those around the middle where the direction of
      // reading changes, the last two, and one past the end.
      for (int64_t page :
           {int64_t{1}, last / 3, last / 2, last / 2 + 1, last - 1, last, last + 1}) {
        if (page < 1) continue;
        json p = list("?page=" + std::to_string(page) + "&limit=" + std::to_string(limit) + filter);
        ASSERT_EQ(p["meta"]["total"], total) << filter;
        // Both ends are held to the total, so a page past the end gives an empty slice. For page
        // 151 at 20 a page, from would be 3000 but becomes 2994, the same as to.
        const int64_t from = std::min(total, (page - 1) * limit);
        const int64_t to = std::min(total, page * limit);
        std::vector<std::string> slice(expected.begin() + from, expected.begin() + to);
        EXPECT_EQ(names(p), slice) << filter << " page " << page << " limit " << limit;
      }
    }
  };
  // The totals are 2994 for the whole list, 1000 - 2 + 3 = 1001 for Yaba and 2000 - 4 - 3 = 1993
  // for the first branch.
  expect_pages("", false, false);
  expect_pages("&branchId=" + yaba, true, false);
  expect_pages("&branchId=" + biz_.first_branch_id, false, true);
}

TEST_F(InventoryApi, BarcodeLookupFindsTheItemOr404) {
  create("Milo", {{"barcode", "5012345678900"}, {"barcodeSource", "MANUFACTURER"}});
  Reply found = api_->get("/api/v1/inventory/lookup/barcode/5012345678900", token_);
  ASSERT_EQ(found.status, 200) << found.raw;
  EXPECT_EQ(found.body["data"]["name"], "Milo");
  // A code one digit off, a plain word, an encoded space and an encoded ".." are all just codes
  // that no item has. They give 404, not a bad request or another route's answer.
  for (const char* code : {"5012345678901", "nothing", "a%20b", "%2E%2E"}) {
    Reply r = api_->get(std::string("/api/v1/inventory/lookup/barcode/") + code, token_);
    EXPECT_EQ(r.status, 404) << code << " " << r.raw;
  }
}

// A code can reach an item in three ways: when it is created, in a general update and through the
// barcode route. All three must refuse one that is already taken.
TEST_F(InventoryApi, ADuplicateBarcodeIsRefusedNamingTheItemThatHasIt) {
  create("Milo", {{"barcode", "5012345678900"}, {"barcodeSource", "MANUFACTURER"}});
  std::string other = create("Ovaltine")["_id"];
  // The message names the item that holds the code, so the user can go and find it.
  const std::string expected =
      "Barcode 5012345678900 is already used by \"Milo\" in this business.";

  Reply on_create = api_->post(
      "/api/v1/inventory",
      item_body("Milo copy", {{"barcode", "5012345678900"}, {"barcodeSource", "MANUFACTURER"}}),
      token_);
  EXPECT_EQ(on_create.status, 409);
  EXPECT_EQ(on_create.body["message"], expected);
  Reply on_update =
      api_->patch("/api/v1/inventory/" + other,
                  {{"barcode", "5012345678900"}, {"barcodeSource", "MANUFACTURER"}}, token_);
  EXPECT_EQ(on_update.status, 409);
  Reply on_set =
      api_->patch("/api/v1/inventory/" + other + "/barcode",
                  {{"barcode", "5012345678900"}, {"barcodeSource", "MANUFACTURER"}}, token_);
  EXPECT_EQ(on_set.status, 409);
  EXPECT_EQ(on_set.body["message"], expected);

  // Another business may carry the same manufacturer code.
  Registered beta = register_business("beta");
  // The branch and category are replaced because item_body fills in those of the other business,
  // and a branch of another business is refused.
  json body = item_body("Milo", {{"branchId", beta.first_branch_id},
                                 {"category", ""},
                                 {"barcode", "5012345678900"},
                                 {"barcodeSource", "MANUFACTURER"}});
  EXPECT_EQ(api_->post("/api/v1/inventory", body, beta.owner.access).status, 201);
}

TEST_F(InventoryApi, GeneratedCodesAreInStoreEan13AndOnlyTheServiceChoosesThem) {
  // Only the source is sent; the service chooses the code.
  json made = create("Zobo", {{"barcodeSource", "MERCAVOLT_GENERATED"}});
  std::string code = made["barcode"];
  EXPECT_TRUE(domain::is_in_store_ean13(code)) << code;
  EXPECT_EQ(made["barcodeSource"], "MERCAVOLT_GENERATED");
  std::string id = made["_id"];

  // Sending the code back (an edit in generate mode) keeps it.
  Reply kept = api_->patch("/api/v1/inventory/" + id,
                           {{"barcode", code}, {"barcodeSource", "MERCAVOLT_GENERATED"}}, token_);
  ASSERT_EQ(kept.status, 200) << kept.raw;
  EXPECT_EQ(kept.body["data"]["barcode"], code);
  // A code of the client's choosing cannot pass for a generated one.
  Reply forged =
      api_->patch("/api/v1/inventory/" + id,
                  {{"barcode", "2000000000015"}, {"barcodeSource", "MERCAVOLT_GENERATED"}}, token_);
  EXPECT_EQ(forged.status, 400) << forged.raw;

  // Generating again replaces it; removing leaves none.
  Reply again = api_->post("/api/v1/inventory/" + id + "/barcode/generate", json::object(), token_);
  ASSERT_EQ(again.status, 201) << again.raw;
  EXPECT_NE(again.body["data"]["barcode"], code);
  Reply removed = api_->patch("/api/v1/inventory/" + id + "/barcode",
                              {{"barcode", nullptr}, {"barcodeSource", nullptr}}, token_);
  ASSERT_EQ(removed.status, 200);
  EXPECT_TRUE(removed.body["data"]["barcode"].is_null());
  EXPECT_TRUE(removed.body["data"]["barcodeSource"].is_null());
}

TEST_F(InventoryApi, TenThousandGeneratedCodesAreValidAndDistinct) {
  // The owner as the domain functions see one. The test calls those functions directly, without a
  // request for each item.
  domain::Actor owner{biz_.owner.user["_id"], biz_.business_id, "BUSINESS_OWNER", "", {}};
  std::set<std::string> codes;
  // Committed in batches, as a shop's items arrive: PostgreSQL plans its
  // lookups from the statistics it gathers after each commit, and one
  // transaction of ten thousand rows would leave it planning for an empty table.
  constexpr int kBatches = 20;
  constexpr int kPerBatch = 500;
  for (int batch = 0; batch < kBatches; ++batch) {
    // Each call commits one batch of 500. An ASSERT inside leaves only this function, not the
    // test, so the count of codes at the end is what shows that none is missing.
    service_->store().write([&](storage::Tx& tx) {
      for (int i = batch * kPerBatch; i < (batch + 1) * kPerBatch; ++i) {
        domain::ItemFields in;
        in.name = "Item " + std::to_string(i);
        in.branch_id = biz_.first_branch_id;
        auto item = domain::create_item(tx, service_->deps(), owner, in);
        auto coded = domain::generate_barcode(tx, service_->deps(), owner, item.id);
        ASSERT_TRUE(coded.barcode.has_value());
        ASSERT_TRUE(domain::is_in_store_ean13(*coded.barcode)) << *coded.barcode;
        codes.insert(*coded.barcode);
      }
    });
  }
  // A set keeps one copy of each code, so a single repeat would make this 9999.
  EXPECT_EQ(codes.size(), 10000u);
  // One row is enough, since only the total is read.
  EXPECT_EQ(list("?barcodeSource=MERCAVOLT_GENERATED&limit=1")["meta"]["total"], 10000);
}

TEST_F(InventoryApi, AdjustmentsChangeTheStockAndAreKeptAsHistory) {
  // 2 cartons of 12 and 6 loose pieces: 30.
  std::string id = create("Sugar")["_id"];
  // One adjustment and what the item must hold after it: the total, the full cartons and the loose
  // pieces. With 12 to a carton, stock is always cartons * 12 + loose.
  struct Step {
    json body;
    double stock;
    double cartons;  // the counts follow, so that an edit of the item keeps the stock
    double loose;
  };
  // Added pieces stay loose: 6 + 10 = 16, not a third carton. Taking 20 uses up the 16 and opens a
  // carton for the other 4, leaving 1 carton and 8 loose. Taking 2.5 leaves 5.5 loose. Taking 100
  // from 17.5 stops at 0 instead of going below. A reset to 7 sets 7 loose pieces and no cartons.
  const std::vector<Step> steps = {
      {{{"adjustmentType", "increase"}, {"quantity", 10}, {"reason", "New stock received"}},
       40,
       2,
       16},
      {{{"adjustmentType", "decrease"}, {"quantity", 20}, {"reason", "Theft/Loss"}}, 20, 1, 8},
      {{{"adjustmentType", "decrease"},
        {"quantity", 2.5},
        {"reason", "Damaged/Expired goods"},
        {"notes", "torn bags"}},
       17.5,
       1,
       5.5},
      {{{"adjustmentType", "decrease"}, {"quantity", 100}, {"reason", "Theft/Loss"}}, 0, 0, 0},
      {{{"adjustmentType", "reset"}, {"quantity", 7}, {"reason", "Physical count correction"}},
       7,
       0,
       7},
  };
  // Each step starts from the stock the one before it left, so the order of the steps is part of
  // the test.
  for (const auto& s : steps) {
    Reply r = api_->post("/api/v1/inventory/" + id + "/adjust-stock", s.body, token_);
    ASSERT_EQ(r.status, 201) << r.raw;
    EXPECT_EQ(r.body["data"]["updatedQuantity"], s.stock);
    // The item is read again, because the answer to the adjustment is checked only for the new
    // total and the carton and loose counts must have been stored too.
    json item = api_->get("/api/v1/inventory/" + id + "/details", token_).body["data"];
    EXPECT_EQ(item["totalQuantity"], s.stock) << s.body.dump();
    EXPECT_EQ(item["quantityInCarton"], s.cartons) << s.body.dump();
    EXPECT_EQ(item["quantityInPiece"], s.loose) << s.body.dump();
  }

  Reply history = api_->get("/api/v1/inventory/" + id + "/history", token_);
  ASSERT_EQ(history.status, 200);
  // Five steps shown in reverse: h[0] is the reset, h[2] the decrease of 2.5 and h[4] the first
  // increase.
  const json& h = history.body["data"];
  ASSERT_EQ(h.size(), 5u);
  // Newest first, each with the stock before and after and who made it.
  EXPECT_EQ(h[0]["adjustmentType"], "reset");
  EXPECT_EQ(h[0]["previousQuantity"], 0);
  EXPECT_EQ(h[0]["updatedQuantity"], 7);
  EXPECT_EQ(h[2]["previousQuantity"], 20);
  EXPECT_EQ(h[2]["updatedQuantity"], 17.5);
  EXPECT_EQ(h[2]["reason"], "Damaged/Expired goods");
  EXPECT_EQ(h[2]["notes"], "torn bags");
  // That step had no notes, so the field is left out rather than shown as null or empty.
  EXPECT_FALSE(h[4].contains("notes"));
  EXPECT_EQ(h[4]["updatedBy"]["name"], "Owner stock");
  EXPECT_FALSE(h[4]["createdAt"].get<std::string>().empty());

  // Added: 10 and 7 make 17. Removed: 20, 2.5 and 17.5 make 40, because the decrease of 100 counts
  // only for the 17.5 that were there.
  Reply details = api_->get("/api/v1/inventory/" + id + "/details", token_);
  ASSERT_EQ(details.status, 200);
  // The reset from 0 to 7 counts as 7 pieces added.
  EXPECT_EQ(details.body["data"]["stats"],
            (json{{"totalAdjustments", 5}, {"totalIncreased", 17}, {"totalDecreased", 40}}));

  // A missing reason, an unknown type and a negative quantity. Each must be refused without
  // leaving a history entry, so there are still five below.
  for (const json& bad :
       {json{{"adjustmentType", "increase"}, {"quantity", 1}},
        json{{"adjustmentType", "double"}, {"quantity", 1}, {"reason", "x"}},
        json{{"adjustmentType", "increase"}, {"quantity", -1}, {"reason", "x"}}}) {
    EXPECT_EQ(api_->post("/api/v1/inventory/" + id + "/adjust-stock", bad, token_).status, 400)
        << bad.dump();
  }
  EXPECT_EQ(api_->get("/api/v1/inventory/" + id + "/history", token_).body["data"].size(), 5u);
}

TEST_F(InventoryApi, ARepeatedCreateWithTheSameKeyMakesOneItem) {
  const std::map<std::string, std::string> key = {{"Idempotency-Key", "replay-0001"}};
  Reply first = api_->send("POST", "/api/v1/inventory", item_body("Queued offline"), token_, key);
  Reply again = api_->send("POST", "/api/v1/inventory", item_body("Queued offline"), token_, key);
  ASSERT_EQ(first.status, 201);
  EXPECT_EQ(again.status, 201);
  EXPECT_EQ(again.body["data"]["_id"], first.body["data"]["_id"]);
  EXPECT_EQ(list("?search=queued")["meta"]["total"], 1);
}

// Runs a shell command and returns what it prints, or an empty string if it cannot be started. The
// exit status is not looked at; callers search the text, and add 2>&1 when they want error
// messages in it too. The label test needs pdfinfo and pdftotext to be installed.
std::string run_tool(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  return out;
}

TEST_F(InventoryApi, TheLabelIsAPdfWithOnePagePerCopyShowingNameAndPrice) {
  std::string id = create("Peak Milk", {{"barcodeSource", "MERCAVOLT_GENERATED"}})["_id"];
  Reply pdf = api_->get("/api/v1/inventory/" + id + "/barcode/label.pdf?copies=3", token_);
  ASSERT_EQ(pdf.status, 200);
  EXPECT_EQ(pdf.headers["Content-Type"], "application/pdf");
  // rfind from position 0 can match only at the very start, so this tests the prefix.
  ASSERT_EQ(pdf.raw.rfind("%PDF-", 0), 0u);

  std::string path = dir_->path() + "/label.pdf";
  // The unnamed stream is closed at the end of this statement, so the whole file is on disk before
  // the tools open it.
  std::ofstream(path, std::ios::binary) << pdf.raw;
  std::string info = run_tool("pdfinfo '" + path + "' 2>&1");
  EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
  // PDF sizes are in points, 72 to the inch: 50 / 25.4 * 72 = 141.732 and 30 / 25.4 * 72 =
  // 85.0394.
  EXPECT_NE(info.find("141.732 x 85.0394 pts"), std::string::npos) << info;  // 50 x 30 mm
  std::string text = run_tool("pdftotext -f 1 -l 1 '" + path + "' - 2>&1");
  EXPECT_NE(text.find("Peak Milk"), std::string::npos) << text;
  // The three bytes are the naira sign in UTF-8. The string is split after them because a hex
  // escape takes in every hex digit that follows, and the 1 of the price would become part of it.
  // The price is the 1250 for one piece from item_body.
  EXPECT_NE(text.find("\xE2\x82\xA6"
                      "1,250"),
            std::string::npos)
      << text;

  // Without a number of copies the label has one page.
  Reply one = api_->get("/api/v1/inventory/" + id + "/barcode/label.pdf", token_);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << one.raw;
  EXPECT_NE(run_tool("pdfinfo '" + path + "'").find("Pages:           1"), std::string::npos);

  // Zero, one above the highest number allowed, and a word.
  for (const char* copies : {"0", "101", "two"}) {
    EXPECT_EQ(
        api_->get("/api/v1/inventory/" + id + "/barcode/label.pdf?copies=" + copies, token_).status,
        400)
        << copies;
  }
  // An item without a barcode has nothing to print, so its label is refused.
  std::string bare = create("No code")["_id"];
  EXPECT_EQ(api_->get("/api/v1/inventory/" + bare + "/barcode/label.pdf", token_).status, 400);
}

TEST_F(InventoryApi, EveryRouteAllowsExactlyTheRightsItShould) {
  // One sign-in for each set of rights. "none" has no rights at all and is in none of the allowed
  // sets below, so every route must refuse it.
  std::map<std::string, std::string> tokens = {
      {"owner", token_},
      {"none", add_staff(biz_, "none@stock.ng", "SHOP_ATTENDANT").access},
      {"seller",
       add_staff(biz_, "seller@stock.ng", "SHOP_ATTENDANT", {{"create_sales", true}}).access},
      {"viewer",
       add_staff(biz_, "viewer@stock.ng", "SHOP_ATTENDANT", {{"view_inventory", true}}).access},
      {"manager",
       add_staff(biz_, "manager@stock.ng", "BRANCH_MANAGER", {{"manage_inventory", true}}).access},
      {"editor",
       add_staff(biz_, "editor@stock.ng", "SHOP_ATTENDANT", {{"create_update_inventory", true}})
           .access},
  };
  // One route and who may use it. {id} and {code} in the path are filled in for each request.
  struct RouteCase {
    const char* method;
    std::string path;  // {id}: a fresh item with a barcode
    json body;
    std::set<std::string> allowed;
  };
  // The four sets differ by small steps: the seller may list items and look up barcodes but not
  // open an item's details, and the manager may change stock and barcodes but not create, edit or
  // delete items.
  const std::set<std::string> read = {"owner", "seller", "viewer", "manager", "editor"};
  const std::set<std::string> view = {"owner", "viewer", "manager", "editor"};
  const std::set<std::string> edit = {"owner", "editor"};
  const std::set<std::string> stock = {"owner", "manager", "editor"};
  // A null body means none is sent, except for the POST that creates an item, which gets a full
  // one in the loop.
  const std::vector<RouteCase> table = {
      {"GET", "/inventory", nullptr, read},
      {"GET", "/inventory/lookup/barcode/{code}", nullptr, read},
      {"GET", "/inventory/{id}/details", nullptr, view},
      {"GET", "/inventory/{id}/history", nullptr, view},
      {"GET", "/inventory/{id}/barcode/label.pdf", nullptr, view},
      {"POST", "/inventory", nullptr, edit},
      {"PATCH", "/inventory/{id}", {{"size", "1kg"}}, edit},
      {"DELETE", "/inventory/{id}", nullptr, edit},
      {"POST",
       "/inventory/{id}/adjust-stock",
       {{"adjustmentType", "increase"}, {"quantity", 1}, {"reason", "count"}},
       stock},
      {"PATCH",
       "/inventory/{id}/barcode",
       {{"barcode", nullptr}, {"barcodeSource", nullptr}},
       stock},
      {"POST", "/inventory/{id}/barcode/generate", json::object(), stock},
  };
  int n = 0;
  for (const auto& route : table) {
    for (const auto& [who, token] : tokens) {
      // A new item for each of the 66 pairs of route and user, so an allowed DELETE or a removed
      // barcode does not affect the next one. It has a generated barcode because the lookup and
      // the label need one.
      json item =
          create("Rights item " + std::to_string(++n), {{"barcodeSource", "MERCAVOLT_GENERATED"}});
      std::string path = route.path;
      // Puts the item's id or code in place of the marker; a path without that marker stays as it
      // is.
      for (auto [marker, value] : {std::pair<std::string, std::string>{"{id}", item["_id"]},
                                   {"{code}", item["barcode"]}}) {
        auto at = path.find(marker);
        if (at != std::string::npos) path.replace(at, marker.size(), value);
      }
      // Only the creating route is a POST with a null body. The user and the number keep the names
      // of the items it makes apart.
      json body = route.body.is_null() && std::string(route.method) == "POST"
                      ? item_body("Made by " + who + std::to_string(n))
                      : route.body;
      Reply r = api_->send(route.method, "/api/v1" + path,
                           body.is_null() ? std::nullopt : std::optional<json>(body), token);
      bool allowed = route.allowed.count(who) > 0;
      // A refusal must be exactly 403. A 404 or 400 fails the check in either case, so a mistake
      // in the path or the body cannot pass for a missing right.
      if (allowed) {
        EXPECT_LT(r.status, 300) << who << " " << route.method << " " << path << " " << r.raw;
      } else {
        EXPECT_EQ(r.status, 403) << who << " " << route.method << " " << path << " " << r.raw;
      }
    }
  }
}

TEST_F(InventoryApi, AnotherBusinessCanNeitherSeeNorTouchTheItems) {
  json item =
      create("Alpha only", {{"barcode", "5012345678900"}, {"barcodeSource", "MANUFACTURER"}});
  std::string id = item["_id"];
  Registered beta = register_business("beta");
  const std::string& t = beta.owner.access;

  // Beta's search counts only Beta's items, even with one of its own that matches.
  api_->post("/api/v1/inventory",
             item_body("Alpha-like", {{"branchId", beta.first_branch_id}, {"category", ""}}), t);
  Reply search = api_->get("/api/v1/inventory?search=alpha", t);
  EXPECT_EQ(search.body["meta"]["total"], 1);
  EXPECT_EQ(names(search.body), (std::vector<std::string>{"Alpha-like"}));
  // Filtering by another business's branch gives an empty list.
  EXPECT_EQ(
      api_->get("/api/v1/inventory?branchId=" + biz_.first_branch_id, t).body["meta"]["total"], 0);
  struct Probe {
    const char* method;
    std::string path;
    std::optional<json> body;
  };
  // Every route that names a single item, tried with the id or barcode of an item that exists but
  // belongs to the other business.
  const std::vector<Probe> probes = {
      {"GET", "/inventory/lookup/barcode/5012345678900", std::nullopt},
      {"GET", "/inventory/" + id + "/details", std::nullopt},
      {"GET", "/inventory/" + id + "/history", std::nullopt},
      {"GET", "/inventory/" + id + "/barcode/label.pdf", std::nullopt},
      {"PATCH", "/inventory/" + id, json{{"name", "Taken"}}},
      {"DELETE", "/inventory/" + id, std::nullopt},
      {"POST", "/inventory/" + id + "/adjust-stock",
       json{{"adjustmentType", "reset"}, {"quantity", 0}, {"reason", "x"}}},
      {"PATCH", "/inventory/" + id + "/barcode",
       json{{"barcode", nullptr}, {"barcodeSource", nullptr}}},
      {"POST", "/inventory/" + id + "/barcode/generate", json::object()},
  };
  for (const auto& p : probes) {
    Reply r = api_->send(p.method, "/api/v1" + p.path, p.body, t);
    // 404 rather than 403, so the answer does not reveal that the item exists elsewhere.
    EXPECT_EQ(r.status, 404) << p.method << " " << p.path << " " << r.raw;
  }
  // Nor place an item in Alpha's branch.
  Reply r = api_->post("/api/v1/inventory", item_body("Sneaky"), t);
  EXPECT_EQ(r.status, 400) << r.raw;

  // Read again by its owner after all the probes. A rename, a reset to 0, a removed barcode or a
  // deletion that had got through in spite of the 404 would show here.
  Reply still = api_->get("/api/v1/inventory/" + id + "/details", token_);
  EXPECT_EQ(still.body["data"]["name"], "Alpha only");
  EXPECT_EQ(still.body["data"]["totalQuantity"], 30);
  EXPECT_EQ(still.body["data"]["barcode"], "5012345678900");
}

}  // namespace
}  // namespace mv::test
