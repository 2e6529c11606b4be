// The catalogue: a business's price list of products and services. Listed
// whole in the order it was built, added to, changed and emptied, with the
// refusals, rights and tenancy every route keeps.
#include "test_support.h"

namespace mv::test {
namespace {

using CatalogApi = ServiceTest;

// Reduces a listing to its names so that order and content can be compared in one go. A row
// without a name gives an empty string and still counts, so it cannot vanish from the comparison.
std::vector<std::string> names(const json& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r.value("name", ""));
  return out;
}

TEST_F(CatalogApi, ItemsAreAddedListedInOrderChangedAndRemovedWithExactPrices) {
  Registered b = register_business("cat");
  const std::string& t = b.owner.access;
  // The padded name must come back trimmed, while the line break inside the description must
  // survive.
  Reply made = api_->post("/api/v1/catalog",
                          {{"name", "  Ankara tailoring  "},
                           {"description", "Two fittings\nincluded"},
                           {"price", 1999.99},
                           {"type", "service"},
                           {"unit", "hour"},
                           {"currency", "USD"}},
                          t);
  ASSERT_EQ(made.status, 201) << made.raw;
  json item = made.body["data"];
  std::string id = item.value("_id", "");
  EXPECT_FALSE(id.empty());
  EXPECT_EQ(item["name"], "Ankara tailoring");
  EXPECT_EQ(item["description"], "Two fittings\nincluded");
  EXPECT_EQ(item["type"], "service");
  EXPECT_EQ(item["unit"], "hour");
  EXPECT_EQ(item["currency"], "USD");
  EXPECT_TRUE(item.contains("createdAt") && item.contains("updatedAt")) << item;

  // Prices come back as the very numbers sent; type and currency default.
  const std::vector<std::pair<json, std::string>> prices = {
      {12.5, "12.5"}, {0.1, "0.1"}, {0, "0"}, {19.99, "19.99"}, {1e12, "1e12"}, {7, "7"}};
  // These bodies leave out type, currency and unit to show the defaults. 1e12 is the highest price
  // accepted here; the refusal table in the next test holds the value one hundredth above it.
  for (const auto& [price, label] : prices) {
    Reply r = api_->post("/api/v1/catalog", {{"name", "Price " + label}, {"price", price}}, t);
    ASSERT_EQ(r.status, 201) << label << " " << r.raw;
    // Compared exactly, with no tolerance. Both sides are read as double, so a whole price matches
    // whether it comes back as an integer or a decimal.
    EXPECT_EQ(r.body["data"]["price"].get<double>(), price.get<double>()) << label;
    EXPECT_EQ(r.body["data"]["type"], "product");
    EXPECT_EQ(r.body["data"]["currency"], "NGN");
    EXPECT_EQ(r.body["data"]["unit"], "");
  }
  // Compares the printed text, which would show stray digits from a conversion. Row 0 is the
  // tailoring service because it was added first.
  EXPECT_EQ(api_->get("/api/v1/catalog", t).body["data"][0]["price"].dump(), "1999.99");

  // The list is the whole catalogue, in the order it was added, even when
  // the clock stands still between additions or steps back.
  clock_.advance_ms(5000);
  // This item is created with the clock five seconds ahead of the one that follows it. Sorting by
  // creation time alone would therefore swap the two.
  ASSERT_EQ(api_->post("/api/v1/catalog", {{"name", "Clock ahead"}, {"price", 1}}, t).status, 201);
  clock_.advance_ms(-5000);
  ASSERT_EQ(api_->post("/api/v1/catalog", {{"name", "Clock back"}, {"price", 1}}, t).status, 201);
  // Nine names in the order of creation: the service, the six priced items, then the two clock
  // items.
  std::vector<std::string> expected = {"Ankara tailoring"};
  for (const auto& [price, label] : prices) expected.push_back("Price " + label);
  expected.push_back("Clock ahead");
  expected.push_back("Clock back");
  Reply all = api_->get("/api/v1/catalog", t);
  ASSERT_EQ(all.status, 200) << all.raw;
  EXPECT_EQ(names(all.body["data"]), expected);

  // A change replaces only what it sends.
  Reply changed = api_->patch("/api/v1/catalog/" + id, {{"price", 2500.05}, {"unit", "day"}}, t);
  ASSERT_EQ(changed.status, 200) << changed.raw;
  EXPECT_EQ(changed.body["data"]["price"].dump(), "2500.05");
  EXPECT_EQ(changed.body["data"]["unit"], "day");
  EXPECT_EQ(changed.body["data"]["type"], "service");
  EXPECT_EQ(changed.body["data"]["currency"], "USD");
  EXPECT_EQ(changed.body["data"]["description"], "Two fittings\nincluded");
  // Read again from the list, so that both the stored price and the position are checked, not just
  // the answer to the change.
  json first = api_->get("/api/v1/catalog", t).body["data"][0];
  EXPECT_EQ(first["_id"], id) << "a change keeps the item's place";
  EXPECT_EQ(first["price"].dump(), "2500.05");

  Reply gone = api_->del("/api/v1/catalog/" + id, t);
  ASSERT_EQ(gone.status, 200) << gone.raw;
  EXPECT_TRUE(gone.body.contains("message")) << gone.raw;
  // The removed item was the first, so the other eight must remain in their old order.
  expected.erase(expected.begin());
  EXPECT_EQ(names(api_->get("/api/v1/catalog", t).body["data"]), expected);
  // This repeat carries no idempotency key, so it is treated as a new request and finds nothing.
  // The replay test below shows the other outcome.
  EXPECT_EQ(api_->del("/api/v1/catalog/" + id, t).status, 404);
  EXPECT_EQ(api_->patch("/api/v1/catalog/" + id, {{"price", 1}}, t).status, 404);
}

TEST_F(CatalogApi, MalformedBodiesAreRefusedNamingTheFieldAndStoreNothing) {
  Registered b = register_business("catbad");
  const std::string& t = b.owner.access;
  // This item serves twice: it is the target of the PATCH rows, and its unchanged state at the end
  // shows that none of them took effect.
  Reply kept = api_->post("/api/v1/catalog", {{"name", "Keep Me"}, {"price", 10}}, t);
  ASSERT_EQ(kept.status, 201) << kept.raw;
  std::string id = kept.body["data"]["_id"];
  struct Case {
    const char* method;
    json body;
    const char* field;  // named in the message
  };
  // Each row breaks a single rule, so the field named in the answer can only come from that rule.
  // The price rows cover text, negatives, a third decimal, values above 1e12, booleans and null.
  // The last POST row and the last PATCH row send fields that may not be set: an unknown one, and
  // the item's own id.
  const std::vector<Case> cases = {
      {"POST", {{"price", 1}}, "name"},
      {"POST", {{"name", "   "}, {"price", 1}}, "name"},
      {"POST", {{"name", 42}, {"price", 1}}, "name"},
      {"POST", {{"name", std::string(201, 'x')}, {"price", 1}}, "name"},
      {"POST", {{"name", "Ok"}}, "price"},
      {"POST", {{"name", "Ok"}, {"price", "12.5"}}, "price"},
      {"POST", {{"name", "Ok"}, {"price", -1}}, "price"},
      {"POST", {{"name", "Ok"}, {"price", -0.01}}, "price"},
      {"POST", {{"name", "Ok"}, {"price", 12.345}}, "price"},
      {"POST", {{"name", "Ok"}, {"price", 1000000000000.01}}, "price"},
      {"POST", {{"name", "Ok"}, {"price", 1e13}}, "price"},
      {"POST", {{"name", "Ok"}, {"price", true}}, "price"},
      {"POST", {{"name", "Ok"}, {"price", nullptr}}, "price"},
      {"POST", {{"name", "Ok"}, {"price", 1}, {"type", "goods"}}, "type"},
      {"POST", {{"name", "Ok"}, {"price", 1}, {"type", 1}}, "type"},
      {"POST", {{"name", "Ok"}, {"price", 1}, {"currency", "usd"}}, "currency"},
      {"POST", {{"name", "Ok"}, {"price", 1}, {"currency", "US"}}, "currency"},
      {"POST", {{"name", "Ok"}, {"price", 1}, {"currency", "USDX"}}, "currency"},
      {"POST", {{"name", "Ok"}, {"price", 1}, {"currency", "U5D"}}, "currency"},
      {"POST", {{"name", "Ok"}, {"price", 1}, {"currency", 566}}, "currency"},
      {"POST", {{"name", "Ok"}, {"price", 1}, {"unit", json::array()}}, "unit"},
      {"POST", {{"name", "Ok"}, {"price", 1}, {"description", 5}}, "description"},
      {"POST", {{"name", "Ok"}, {"price", 1}, {"sku", "A1"}}, "sku"},
      {"PATCH", {{"name", ""}}, "name"},
      {"PATCH", {{"price", -5}}, "price"},
      {"PATCH", {{"price", "5"}}, "price"},
      {"PATCH", {{"currency", "ngn"}}, "currency"},
      {"PATCH", {{"_id", "other"}}, "_id"},
  };
  for (const auto& c : cases) {
    // POST rows go to the collection and PATCH rows to the kept item, so a PATCH cannot fail
    // merely for want of a target.
    std::string path = std::string("/api/v1/catalog") +
                       (std::string(c.method) == "PATCH" ? "/" + id : std::string());
    Reply r = api_->send(c.method, path, c.body, t);
    EXPECT_EQ(r.status, 400) << c.method << " " << c.body.dump() << " -> " << r.raw;
    // The message is dumped to text before the search, so the check works whether it is a single
    // string or a list.
    EXPECT_NE(r.body.value("message", json()).dump().find(c.field), std::string::npos)
        << c.method << " " << c.body.dump() << " -> " << r.raw;
  }
  // Not JSON at all (there is no NaN in JSON).
  EXPECT_EQ(api_->send_raw("POST", "/api/v1/catalog", R"({"name":"Ok","price":NaN})", t).status,
            400);

  // One row with its first name, price and currency means that no refused POST was stored and no
  // refused PATCH was applied.
  json rows = api_->get("/api/v1/catalog", t).body["data"];
  ASSERT_EQ(rows.size(), 1u) << rows;
  EXPECT_EQ(rows[0]["name"], "Keep Me");
  EXPECT_EQ(rows[0]["price"], 10);
  EXPECT_EQ(rows[0]["currency"], "NGN");
}

TEST_F(CatalogApi, CatalogOrFashionDesignRightsReadAndWriteAndOthersAreRefused) {
  Registered b = register_business("catrights");
  // The owner creates this item so that every staff member below has something real to change.
  std::string id = api_->post("/api/v1/catalog", {{"name", "Target"}, {"price", 1}}, b.owner.access)
                       .body["data"]["_id"];
  // `who` labels failures and also goes into the name of the item each person tries to add, which
  // lets the last check tell whose additions were stored.
  struct Case {
    std::string who;
    json grants;
    bool reads;
    bool writes;
  };
  // manage_catalog and manage_fashion_designs each give reading as well as writing without
  // view_catalog being granted. manage_inventory gives neither.
  const std::vector<Case> cases = {
      {"attendant", json::object(), false, false},
      {"viewer", {{"view_catalog", true}}, true, false},
      {"manager", {{"manage_catalog", true}}, true, true},
      {"designer", {{"manage_fashion_designs", true}}, true, true},
      {"stock keeper", {{"manage_inventory", true}}, false, false},
  };
  // Gives each staff member a different email address within the one business.
  int n = 0;
  for (const auto& c : cases) {
    std::string token =
        add_staff(b, "staff" + std::to_string(n++) + "@cat.ng", "SHOP_ATTENDANT", c.grants).access;
    EXPECT_EQ(api_->get("/api/v1/catalog", token).status, c.reads ? 200 : 403) << c.who;
    Reply made = api_->post("/api/v1/catalog", {{"name", "By " + c.who}, {"price", 5}}, token);
    EXPECT_EQ(made.status, c.writes ? 201 : 403) << c.who;
    EXPECT_EQ(api_->patch("/api/v1/catalog/" + id, {{"price", 2}}, token).status,
              c.writes ? 200 : 403)
        << c.who;
    // The id does not exist, so a writer gets past the rights check and receives 404, while the
    // others are stopped with 403 first. Target also stays in place for the rows that follow.
    EXPECT_EQ(api_->del("/api/v1/catalog/" + id + "-none", token).status, c.writes ? 404 : 403)
        << c.who;
  }
  // With no token the answer is 401, as distinct from the 403 for a known user who lacks the
  // right.
  EXPECT_EQ(api_->get("/api/v1/catalog").status, 401);
  // Only the two writers' items follow Target, so the refused additions left nothing behind.
  EXPECT_EQ(names(api_->get("/api/v1/catalog", b.owner.access).body["data"]),
            (std::vector<std::string>{"Target", "By manager", "By designer"}));
}

TEST_F(CatalogApi, AnotherBusinessesItemsAreNotFoundAndNotListed) {
  Registered a = register_business("cata");
  Registered b = register_business("catb");
  std::string theirs =
      api_->post("/api/v1/catalog", {{"name", "Beta Gown"}, {"price", 150}}, b.owner.access)
          .body["data"]["_id"];
  // The id is real but belongs to the other business, and the answer is the same 404 as for an id
  // that was never used.
  EXPECT_EQ(api_->patch("/api/v1/catalog/" + theirs, {{"price", 1}}, a.owner.access).status, 404);
  EXPECT_EQ(api_->del("/api/v1/catalog/" + theirs, a.owner.access).status, 404);
  EXPECT_TRUE(api_->get("/api/v1/catalog", a.owner.access).body["data"].empty());
  // Read back as the real owner: the 404s must also mean that the price was not changed and the
  // item was not deleted.
  json still = api_->get("/api/v1/catalog", b.owner.access).body["data"];
  ASSERT_EQ(still.size(), 1u);
  EXPECT_EQ(still[0]["price"], 150);
}

TEST_F(CatalogApi, AReplayedIdempotencyKeyStoresOneItemAndRepeatsTheFirstAnswer) {
  Registered b = register_business("catidem");
  const std::string& t = b.owner.access;
  json body = {{"name", "Once"}, {"price", 99.95}};
  // Both creations send this same key with the same body, which makes the second a replay and not
  // a new item.
  std::map<std::string, std::string> key = {{"Idempotency-Key", "catalog-create-1"}};
  Reply first = api_->send("POST", "/api/v1/catalog", body, t, key);
  Reply again = api_->send("POST", "/api/v1/catalog", body, t, key);
  ASSERT_EQ(first.status, 201) << first.raw;
  // The whole answer is compared as text, so the generated id and the timestamps must be repeated
  // too, not made afresh.
  EXPECT_EQ(again.raw, first.raw);
  ASSERT_EQ(api_->get("/api/v1/catalog", t).body["data"].size(), 1u);

  std::string id = first.body["data"]["_id"];
  // Deletion gets a key of its own, so it is not taken for a replay of the creation.
  std::map<std::string, std::string> del_key = {{"Idempotency-Key", "catalog-delete-1"}};
  EXPECT_EQ(api_->send("DELETE", "/api/v1/catalog/" + id, std::nullopt, t, del_key).status, 200);
  EXPECT_EQ(api_->send("DELETE", "/api/v1/catalog/" + id, std::nullopt, t, del_key).status, 200)
      << "the replay gets the first answer, not 404";
  EXPECT_TRUE(api_->get("/api/v1/catalog", t).body["data"].empty());
}

}  // namespace
}  // namespace mv::test
