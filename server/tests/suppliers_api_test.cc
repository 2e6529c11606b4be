// The suppliers directory: list (plain or paged), search, add, change and
// remove, with the refusals, rights and tenancy every route keeps.
#include "test_support.h"

namespace mv::test {
namespace {

using SuppliersApi = ServiceTest;

// Builds a body with each text field present but empty, then lays `extra` over it, so a key given
// there replaces the empty one. Creating a supplier from it also shows that an empty email is
// accepted, while a malformed one is not.
json supplier(const std::string& name, const json& extra = json::object()) {
  json body = {{"name", name}, {"contactPerson", ""}, {"phone", ""},
               {"email", ""},  {"address", ""},       {"category", ""}};
  body.update(extra);
  return body;
}

// Keeps the order and any repeats of the rows, so a comparison with a list of names checks sorting
// as well as content.
std::vector<std::string> names(const json& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r.value("name", ""));
  return out;
}

// Follows one supplier through its whole life, with two others beside it to give the list an order
// and a second page. Each step reads the directory back instead of relying on the answer to the
// write.
TEST_F(SuppliersApi, SuppliersAreAddedListedChangedAndRemoved) {
  Registered b = register_business("sup");
  const std::string& t = b.owner.access;
  Reply made = api_->post("/api/v1/suppliers",
                          supplier("Nestle Nigeria", {{"contactPerson", "Funke Ade"},
                                                      {"phone", "08031112222"},
                                                      {"email", "orders@nestle.ng"},
                                                      {"address", "Ilupeju, Lagos"},
                                                      {"category", "Beverages"}}),
                          t);
  ASSERT_EQ(made.status, 201) << made.raw;
  json created = made.body["data"];
  std::string id = created.value("_id", "");
  EXPECT_EQ(created["contactPerson"], "Funke Ade");
  EXPECT_EQ(created["category"], "Beverages");
  // The name alone is enough to create a supplier; the remaining fields may be left out.
  ASSERT_EQ(api_->post("/api/v1/suppliers", {{"name", "bua foods"}}, t).status, 201);
  ASSERT_EQ(api_->post("/api/v1/suppliers", {{"name", "Dangote Sugar"}}, t).status, 201);

  // Without page or limit: a plain array, by name whatever the case.
  json all = api_->get("/api/v1/suppliers", t).body;
  ASSERT_TRUE(all.is_array()) << all;
  // A plain byte comparison would put "bua foods" last, since lower-case letters sort after
  // capitals; its first place shows that case is ignored.
  EXPECT_EQ(names(all), (std::vector<std::string>{"bua foods", "Dangote Sugar", "Nestle Nigeria"}));
  EXPECT_EQ(all[0]["email"], "") << "a field never sent reads as empty text";

  // With them: a page and its meta.
  json page = api_->get("/api/v1/suppliers?page=2&limit=2", t).body;
  // Three suppliers at two per page leave one on page 2, and the last page is 3 / 2 rounded up,
  // which is 2.
  EXPECT_EQ(names(page["data"]), std::vector<std::string>{"Nestle Nigeria"});
  EXPECT_EQ(page["meta"]["total"], 3);
  EXPECT_EQ(page["meta"]["lastPage"], 2);

  // A change keeps what it does not name.
  Reply changed = api_->patch("/api/v1/suppliers/" + id, {{"phone", "08039990000"}}, t);
  ASSERT_EQ(changed.status, 200) << changed.raw;
  json after = api_->get("/api/v1/suppliers?search=nestle", t).body;
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0]["phone"], "08039990000");
  EXPECT_EQ(after[0]["contactPerson"], "Funke Ade");
  EXPECT_EQ(after[0]["address"], "Ilupeju, Lagos");

  ASSERT_EQ(api_->del("/api/v1/suppliers/" + id, t).status, 200);
  EXPECT_EQ(names(api_->get("/api/v1/suppliers", t).body),
            (std::vector<std::string>{"bua foods", "Dangote Sugar"}));
  // A removed supplier is gone for later writes too: both a second removal and a change answer
  // 404.
  EXPECT_EQ(api_->del("/api/v1/suppliers/" + id, t).status, 404);
  EXPECT_EQ(api_->patch("/api/v1/suppliers/" + id, {{"phone", "1"}}, t).status, 404);
}

TEST_F(SuppliersApi,
       SearchFindsAnyCaseInNameContactPhoneEmailOrCategoryAndTakesWildcardsLiterally) {
  Registered b = register_business("supsearch");
  const std::string& t = b.owner.access;
  // The word "juice" sits in a different field of four suppliers, in mixed case. The address is
  // not searched, so "Unrelated" must stay out of those results. Olam holds the one percent sign
  // for the wildcard rows.
  for (const json& body : {supplier("Chi Limited", {{"category", "Juice"}}),
                           supplier("Honeywell Flour", {{"contactPerson", "Emeka JUICE"}}),
                           supplier("Promasidor", {{"email", "sales@juice-makers.ng"}}),
                           supplier("Olam", {{"phone", "0803 100%"}}),
                           supplier("Unrelated", {{"address", "Juice Street"}})}) {
    ASSERT_EQ(api_->post("/api/v1/suppliers", body, t).status, 201);
  }
  struct Case {
    const char* query;
    std::vector<std::string> expected;
  };
  // The queries are URL-encoded: "%25" arrives as a percent sign and "%20" as a space. No supplier
  // contains an underscore, so "_" must find nothing, where a wildcard would match them all. A
  // search that is blank after trimming counts as no search and lists everyone. Expected names are
  // in list order.
  const std::vector<Case> cases = {
      {"juice", {"Chi Limited", "Honeywell Flour", "Promasidor"}},
      {"%20JUICE%20", {"Chi Limited", "Honeywell Flour", "Promasidor"}},  // spaces trimmed
      {"100%25", {"Olam"}},
      {"%25", {"Olam"}},  // a literal "%", not "anything"
      {"_", {}},
      {"%20", {"Chi Limited", "Honeywell Flour", "Olam", "Promasidor", "Unrelated"}},  // blank
  };
  for (const auto& c : cases) {
    json rows = api_->get(std::string("/api/v1/suppliers?search=") + c.query, t).body;
    EXPECT_EQ(names(rows), c.expected) << c.query;
    // The paged form must count the same matches as the plain one, so both have to apply the same
    // search.
    json paged =
        api_->get(std::string("/api/v1/suppliers?page=1&limit=10&search=") + c.query, t).body;
    EXPECT_EQ(paged["meta"]["total"], c.expected.size()) << c.query;
  }
}

// Sends bad bodies to both writing routes and checks at the end that the directory still holds the
// one supplier made beforehand, unchanged.
TEST_F(SuppliersApi, MalformedBodiesAreRefusedWithAMessageAndStoreNothing) {
  Registered b = register_business("supbad");
  const std::string& t = b.owner.access;
  std::string id = api_->post("/api/v1/suppliers", {{"name", "Keep Me"}}, t).body["data"]["_id"];
  struct Case {
    const char* method;
    json body;
  };
  // A name of spaces counts as empty, and a number is not turned into text, so a numeric phone is
  // refused. Fields the service does not know, such as supplierCode or balance, are refused
  // instead of ignored. A change is held to the same rules for the fields it names.
  const std::vector<Case> cases = {
      {"POST", json::object()},
      {"POST", {{"name", ""}}},
      {"POST", {{"name", "   "}}},
      {"POST", {{"name", 42}}},
      {"POST", {{"name", "Ok"}, {"phone", 8031234567}}},
      {"POST", {{"name", "Ok"}, {"email", "not-an-address"}}},
      {"POST", {{"name", std::string(201, 'x')}}},
      {"POST", {{"name", "Ok"}, {"supplierCode", "X1"}}},
      {"POST", {{"name", {{"first", "A"}}}}},
      {"PATCH", {{"name", ""}}},
      {"PATCH", {{"category", json::array()}}},
      {"PATCH", {{"balance", 100}}},
  };
  for (const auto& c : cases) {
    // Changes need the id of the stored supplier in the path; creations go to the collection
    // itself.
    std::string path = std::string("/api/v1/suppliers") +
                       (std::string(c.method) == "PATCH" ? "/" + id : std::string());
    Reply r = api_->send(c.method, path, c.body, t);
    EXPECT_EQ(r.status, 400) << c.method << " " << c.body.dump() << " -> " << r.raw;
    EXPECT_TRUE(r.body.contains("message")) << r.raw;
  }
  json rows = api_->get("/api/v1/suppliers", t).body;
  // One row means that none of the refused creations was stored, and the name and empty category
  // below show that no refused change got through.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["name"], "Keep Me");
  EXPECT_EQ(rows[0]["category"], "");
}

TEST_F(SuppliersApi, ViewersReadManagersWriteAndOthersAreRefused) {
  Registered b = register_business("suprights");
  std::string id =
      api_->post("/api/v1/suppliers", {{"name", "Target"}}, b.owner.access).body["data"]["_id"];
  std::string viewer =
      add_staff(b, "view@sup.ng", "SHOP_ATTENDANT", {{"view_suppliers", true}}).access;
  std::string manager =
      add_staff(b, "manage@sup.ng", "SHOP_ATTENDANT", {{"manage_suppliers", true}}).access;
  std::string other = add_staff(b, "none@sup.ng", "SHOP_ATTENDANT").access;
  // A right set to false is refused even for a branch manager, for reading as well as writing.
  std::string revoked =
      add_staff(b, "off@sup.ng", "BRANCH_MANAGER", {{"manage_suppliers", false}}).access;
  struct Case {
    std::string who;
    std::string token;
    bool reads;
    bool writes;
  };
  // The right to manage includes reading: the manager was given no view right and must still get
  // the list.
  for (const auto& c : std::vector<Case>{{"viewer", viewer, true, false},
                                         {"manager", manager, true, true},
                                         {"attendant", other, false, false},
                                         {"revoked", revoked, false, false}}) {
    EXPECT_EQ(api_->get("/api/v1/suppliers", c.token).status, c.reads ? 200 : 403) << c.who;
    // The name carries the user's label, so the final list shows whose creation was stored.
    Reply made = api_->post("/api/v1/suppliers", {{"name", "By " + c.who}}, c.token);
    EXPECT_EQ(made.status, c.writes ? 201 : 403) << c.who;
    EXPECT_EQ(api_->patch("/api/v1/suppliers/" + id, {{"phone", "1"}}, c.token).status,
              c.writes ? 200 : 403)
        << c.who;
  }
  // Removal is tried after the loop because the loop's changes need the supplier to exist. The
  // viewer goes first for the same reason: the manager's removal succeeds and takes it away.
  EXPECT_EQ(api_->del("/api/v1/suppliers/" + id, viewer).status, 403);
  EXPECT_EQ(api_->del("/api/v1/suppliers/" + id, manager).status, 200);
  // A request without a token is a 401, as opposed to the 403 for a signed-in user who lacks the
  // right.
  EXPECT_EQ(api_->get("/api/v1/suppliers").status, 401);
  // "Target" was removed and the refused creations left nothing, so the manager's own supplier is
  // the one that remains.
  EXPECT_EQ(names(api_->get("/api/v1/suppliers", b.owner.access).body),
            std::vector<std::string>{"By manager"});
}

TEST_F(SuppliersApi, AnotherBusinessesSuppliersAreNotFoundAndNotListed) {
  Registered a = register_business("supa");
  Registered b = register_business("supb");
  std::string theirs = api_->post("/api/v1/suppliers", {{"name", "Beta Supplies"}}, b.owner.access)
                           .body["data"]["_id"];
  // Another business's supplier answers 404, the same as one that has been removed.
  EXPECT_EQ(api_->patch("/api/v1/suppliers/" + theirs, {{"name", "Mine"}}, a.owner.access).status,
            404);
  EXPECT_EQ(api_->del("/api/v1/suppliers/" + theirs, a.owner.access).status, 404);
  EXPECT_TRUE(api_->get("/api/v1/suppliers?search=beta", a.owner.access).body.empty());
  // The page parameter alone is enough to get the paged form with its meta.
  EXPECT_EQ(api_->get("/api/v1/suppliers?page=1", a.owner.access).body["meta"]["total"], 0);
  json still = api_->get("/api/v1/suppliers", b.owner.access).body;
  ASSERT_EQ(still.size(), 1u);
  // The name is unchanged, so neither the refused rename nor the refused removal touched the
  // owner's record.
  EXPECT_EQ(still[0]["name"], "Beta Supplies");
}

TEST_F(SuppliersApi, AReplayedIdempotencyKeyWritesOnceAndRepeatsTheFirstAnswer) {
  Registered b = register_business("supidem");
  const std::string& t = b.owner.access;
  std::map<std::string, std::string> key = {{"Idempotency-Key", "supplier-create-1"}};
  Reply first = api_->send("POST", "/api/v1/suppliers", supplier("Once Ltd"), t, key);
  Reply again = api_->send("POST", "/api/v1/suppliers", supplier("Once Ltd"), t, key);
  ASSERT_EQ(first.status, 201) << first.raw;
  // The raw texts are compared, id included, so a second supplier created under the same name
  // would be noticed.
  EXPECT_EQ(again.raw, first.raw);
  std::string id = first.body["data"]["_id"];

  std::map<std::string, std::string> del_key = {{"Idempotency-Key", "supplier-delete-1"}};
  // The first request removes the supplier. Without the repeated key the second would find nothing
  // and answer 404, as the removal test above expects.
  EXPECT_EQ(api_->send("DELETE", "/api/v1/suppliers/" + id, std::nullopt, t, del_key).status, 200);
  EXPECT_EQ(api_->send("DELETE", "/api/v1/suppliers/" + id, std::nullopt, t, del_key).status, 200)
      << "the replay gets the first answer, not 404";
  // One effective removal empties the list, which also confirms that the repeated creation stored
  // a single supplier.
  EXPECT_TRUE(api_->get("/api/v1/suppliers", t).body.empty());
}

}  // namespace
}  // namespace mv::test
