// Branches, categories, staff and the business profile: what the interface
// sends and reads.
#include "test_support.h"

namespace mv::test {
namespace {

using RecordsApi = ServiceTest;

// Walks one branch from creation to deletion. A second branch is made beside the one registration
// gave, so that the staff rule can be tested on the new one and the last-branch rule on the first.
TEST_F(RecordsApi, BranchesAreCreatedEditedAndDeletedButTheLastOneStays) {
  Registered b = register_business("br");
  const std::string& t = b.owner.access;
  // Address and email go in as empty strings, and the create still has to succeed.
  Reply made = api_->post("/api/v1/branches",
                          {{"branchName", "Ikeja"},
                           {"location", "Ikeja, Lagos"},
                           {"address", ""},
                           {"email", ""},
                           {"phone", "0803"}},
                          t);
  ASSERT_EQ(made.status, 201) << made.raw;
  std::string id = made.body["data"]["_id"];
  EXPECT_EQ(made.body["data"]["status"], "active");

  // Only two fields are sent. The location checked below must still be the one from the create, so
  // a patch leaves unsent fields as they were.
  Reply edited = api_->patch("/api/v1/branches/" + id,
                             {{"branchName", "Ikeja Mall"}, {"status", "suspended"}}, t);
  ASSERT_EQ(edited.status, 200);
  EXPECT_EQ(edited.body["data"]["branchName"], "Ikeja Mall");
  EXPECT_EQ(edited.body["data"]["location"], "Ikeja, Lagos");
  // Read back with a separate request, so the new status has to be stored and not just echoed in
  // the patch reply.
  EXPECT_EQ(api_->get("/api/v1/branches/" + id, t).body["data"]["status"], "suspended");

  Reply metrics = api_->get("/api/v1/branches/" + id + "/metrics", t);
  ASSERT_EQ(metrics.status, 200);
  EXPECT_EQ(metrics.body["data"]["summary"]["staffCount"], 0);
  // The branch has sold nothing yet, but the list must still hold seven entries rather than come
  // back empty.
  EXPECT_EQ(metrics.body["data"]["weeklySales"].size(), 7u);

  // Staff tied to a branch keep it from being deleted.
  Session clerk = add_staff(b, "clerk@br.ng", "SHOP_ATTENDANT", {}, id);
  EXPECT_EQ(
      api_->get("/api/v1/branches/" + id + "/metrics", t).body["data"]["summary"]["staffCount"], 1);
  EXPECT_EQ(api_->del("/api/v1/branches/" + id, t).status, 409);
  // An empty branchId unties the clerk from the branch. That is the one thing changed between the
  // delete refused with 409 above and the one accepted with 200 below.
  ASSERT_EQ(
      api_->patch("/api/v1/users/" + clerk.user["_id"].get<std::string>(), {{"branchId", ""}}, t)
          .status,
      200);
  EXPECT_EQ(api_->del("/api/v1/branches/" + id, t).status, 200);
  EXPECT_EQ(api_->get("/api/v1/branches/" + id, t).status, 404);

  // With Ikeja gone this is the business's only branch. The list read afterwards must still hold
  // one row, so the refusal has removed nothing.
  Reply last = api_->del("/api/v1/branches/" + b.first_branch_id, t);
  EXPECT_EQ(last.status, 409);
  EXPECT_EQ(api_->get("/api/v1/branches", t).body["data"].size(), 1u);
}

// The same route answers in two shapes: an object with data and meta when a page is asked for, and
// a bare array when neither page nor limit is given.
TEST_F(RecordsApi, CategoriesPageWithMetaOrComeAsAPlainListForSelectors) {
  Registered b = register_business("cat");
  const std::string& t = b.owner.access;
  for (int i = 0; i < 45; ++i) {
    char name[16];
    // The leading zero makes name order equal creation order, so "Cat 40" is the row at index 40.
    // Without it "Cat 10" would sort before "Cat 2" and the checks on first rows would fail.
    std::snprintf(name, sizeof name, "Cat %02d", i);
    ASSERT_EQ(api_->post("/api/v1/categories/business", {{"name", name}}, t).status, 201);
  }
  Reply page3 = api_->get("/api/v1/categories/business?page=3&limit=20", t);
  ASSERT_EQ(page3.status, 200);
  // 45 rows at 20 a page fill two pages and leave 5 for the third, hence lastPage 3 and the 5 rows
  // below.
  EXPECT_EQ(page3.body["meta"], json({{"total", 45}, {"page", 3}, {"lastPage", 3}, {"limit", 20}}));
  ASSERT_EQ(page3.body["data"].size(), 5u);
  // Page 3 skips (3 - 1) * 20 = 40 rows, so it opens with "Cat 40".
  EXPECT_EQ(page3.body["data"][0]["name"], "Cat 40");

  // Naming a page alone is enough to turn paging on; the limit then falls back to 20, so page 2
  // opens at row 20.
  Reply defaults = api_->get("/api/v1/categories/business?page=2", t);
  EXPECT_EQ(defaults.body["meta"]["limit"], 20);
  EXPECT_EQ(defaults.body["data"][0]["name"], "Cat 20");

  Reply all = api_->get("/api/v1/categories/business", t);
  ASSERT_TRUE(all.body.is_array());
  EXPECT_EQ(all.body.size(), 45u);
  EXPECT_EQ(all.body[0]["isActive"], true);

  // A page past the end has no rows, but its meta still gives the true last page.
  Reply beyond = api_->get("/api/v1/categories/business?page=9&limit=20", t);
  EXPECT_TRUE(beyond.body["data"].empty());
  EXPECT_EQ(beyond.body["meta"]["lastPage"], 3);
}

// Pages past the middle are read from the end of the list, and the total
// comes from a count kept as categories come and go: every page must still
// show exactly its slice of the whole list, and the total follow deletions.
TEST_F(RecordsApi, EveryCategoryPageIsItsSliceOfTheWholeListAndTheTotalFollowsDeletes) {
  Registered b = register_business("catpages");
  // Holds one category of its own, so a total counted across businesses would come out one too
  // high here.
  Registered other = register_business("catother");
  const std::string& t = b.owner.access;
  std::vector<std::string> ids;
  ids.reserve(23);
  for (int i = 0; i < 23; ++i) {
    // Mixed case and out of order, so the order is the name's, ignoring case.
    std::string name = std::string(i % 2 ? "item " : "Item ") + char('a' + (i * 7) % 23);
    Reply r = api_->post("/api/v1/categories/business", {{"name", name}}, t);
    ASSERT_EQ(r.status, 201) << r.raw;
    // Kept in creation order, which is not the order of the list.
    ids.push_back(r.body["data"]["_id"]);
  }
  ASSERT_EQ(
      api_->post("/api/v1/categories/business", {{"name", "Theirs"}}, other.owner.access).status,
      201);
  // Reads the unpaged list afresh on each call, to serve as the reference the pages are compared
  // with.
  auto whole = [&] {
    std::vector<std::string> out;
    for (const auto& row : api_->get("/api/v1/categories/business", t).body)
      out.push_back(row["name"]);
    return out;
  };
  // Joins the pages for several limits and compares the result with the unpaged list. The limits
  // cover one row a page, uneven last pages, exactly the whole list (23) and more than the whole
  // list (100).
  auto check_pages = [&](size_t total) {
    std::vector<std::string> all = whole();
    // A failed ASSERT in a lambda leaves only the lambda, so the test itself carries on after this
    // call.
    ASSERT_EQ(all.size(), total);
    for (int limit : {1, 4, 7, 23, 100}) {
      std::vector<std::string> joined;
      // Runs at least one page past the end. For 23 rows at limit 7, 23 / 7 + 2 = 5 pages are
      // read: four with rows and a fifth that must add nothing.
      for (int page = 1; page <= static_cast<int>(total) / limit + 2; ++page) {
        Reply r = api_->get("/api/v1/categories/business?page=" + std::to_string(page) +
                                "&limit=" + std::to_string(limit),
                            t);
        ASSERT_EQ(r.status, 200) << r.raw;
        EXPECT_EQ(r.body["meta"]["total"], total) << limit;
        for (const auto& row : r.body["data"]) joined.push_back(row["name"]);
      }
      // One comparison catches rows that are missing, repeated between neighbouring pages or out
      // of order.
      EXPECT_EQ(joined, all) << "limit " << limit;
    }
  };
  check_pages(23);
  // These are creation indexes. By the formula above, ids[0] is "Item a", the first row; ids[5] is
  // "item m" (35 % 23 = 12), the middle one; ids[22] is "Item q" (154 % 23 = 16), in the second
  // half.
  for (size_t i : {0u, 5u, 22u}) {
    ASSERT_EQ(api_->del("/api/v1/categories/business/" + ids[i], t).status, 200);
  }
  check_pages(20);
  // The deletes in the first business must not lower the other's total.
  EXPECT_EQ(api_->get("/api/v1/categories/business?page=1&limit=5", other.owner.access)
                .body["meta"]["total"],
            1);
}

TEST_F(RecordsApi, CategoriesAreListedByNameIgnoringCase) {
  Registered b = register_business("catcase");
  const std::string& t = b.owner.access;
  // Capitals and small letters are mixed on purpose: plain byte order would give Banana, Date,
  // apple, cherry, as capitals come first in ASCII.
  for (const char* name : {"cherry", "Banana", "apple", "Date"}) {
    ASSERT_EQ(api_->post("/api/v1/categories/business", {{"name", name}}, t).status, 201);
  }
  std::vector<std::string> got;
  for (const auto& row : api_->get("/api/v1/categories/business", t).body)
    got.push_back(row["name"]);
  EXPECT_EQ(got, (std::vector<std::string>{"apple", "Banana", "cherry", "Date"}));
}

// Follows one category through a clashing create, an edit and two deletes.
TEST_F(RecordsApi, CategoryNamesAreUniqueIgnoringCaseAndEditsKeepWhatIsNotSent) {
  Registered b = register_business("uniq");
  const std::string& t = b.owner.access;
  std::string id = api_->post("/api/v1/categories/business",
                              {{"name", "Soft Drinks"}, {"description", "Cold"}}, t)
                       .body["data"]["_id"];
  // Differs from the stored name only in case, so it counts as a duplicate.
  EXPECT_EQ(api_->post("/api/v1/categories/business", {{"name", "soft drinks"}}, t).status, 409);
  // The new name equals the category's own old one ignoring case. The uniqueness check must
  // therefore leave out the row being edited, or changing the case of a name would give 409.
  Reply put = api_->put("/api/v1/categories/business/" + id,
                        {{"name", "Soft drinks"}, {"isActive", false}}, t);
  ASSERT_EQ(put.status, 200) << put.raw;
  // The description was not in the request: even a PUT keeps what it is not given.
  EXPECT_EQ(put.body["data"]["description"], "Cold");
  EXPECT_EQ(put.body["data"]["isActive"], false);
  EXPECT_EQ(api_->del("/api/v1/categories/business/" + id, t).status, 200);
  // The first delete took the category away, so repeating it finds nothing.
  EXPECT_EQ(api_->del("/api/v1/categories/business/" + id, t).status, 404);
}

// Pulls the names out of a list of rows, in order. A row without a name gives an empty string,
// which then shows up as a mismatch in the caller's comparison.
std::vector<std::string> category_names(const json& rows) {
  std::vector<std::string> out;
  for (const auto& row : rows) out.push_back(row.value("name", ""));
  return out;
}

// Checks that the search picks rows first and that pages, total and lastPage are then worked out
// from the matches alone.
TEST_F(RecordsApi, CategorySearchFiltersBeforePagingAndTheMetaCountsTheMatches) {
  Registered b = register_business("catsearch");
  const std::string& t = b.owner.access;
  // By name, the 20 "Aisle" categories fill page 1; the 5 "Wines" come after.
  for (int i = 0; i < 25; ++i) {
    char name[16];
    // Both formats share one counter, so the names run "Aisle 00" to "Aisle 19" and then "Wines
    // 20" to "Wines 24".
    std::snprintf(name, sizeof name, i < 20 ? "Aisle %02d" : "Wines %02d", i);
    ASSERT_EQ(api_->post("/api/v1/categories/business", {{"name", name}}, t).status, 201);
  }
  // If the page were cut before the search ran, page 1 would hold only Aisle rows and nothing
  // would match. The odd capitals check that case is ignored.
  Reply found = api_->get("/api/v1/categories/business?page=1&limit=20&search=wINes", t);
  ASSERT_EQ(found.status, 200) << found.raw;
  EXPECT_EQ(category_names(found.body["data"]),
            (std::vector<std::string>{"Wines 20", "Wines 21", "Wines 22", "Wines 23", "Wines 24"}));
  EXPECT_EQ(found.body["meta"], json({{"total", 5}, {"page", 1}, {"lastPage", 1}, {"limit", 20}}));

  // Five matches at 2 a page make 3 pages. Page 2 skips two matches, not two categories, and so
  // starts at "Wines 22".
  Reply second = api_->get("/api/v1/categories/business?page=2&limit=2&search=wines", t);
  EXPECT_EQ(category_names(second.body["data"]),
            (std::vector<std::string>{"Wines 22", "Wines 23"}));
  EXPECT_EQ(second.body["meta"], json({{"total", 5}, {"page", 2}, {"lastPage", 3}, {"limit", 2}}));

  // No search, an empty one and one of two encoded spaces must all mean no filter: the total is 25
  // and page 2 has the remaining 5 rows.
  for (const char* none : {"", "&search=", "&search=%20%20"}) {
    Reply all = api_->get(std::string("/api/v1/categories/business?page=2&limit=20") + none, t);
    EXPECT_EQ(all.body["meta"]["total"], 25) << none;
    EXPECT_EQ(all.body["data"].size(), 5u) << none;
  }
  Reply nothing = api_->get("/api/v1/categories/business?page=1&limit=20&search=beer", t);
  EXPECT_TRUE(nothing.body["data"].empty());
  EXPECT_EQ(nothing.body["meta"]["total"], 0);
  // The selectors' plain list takes the search too.
  json plain = api_->get("/api/v1/categories/business?search=INES%2024", t).body;
  ASSERT_TRUE(plain.is_array()) << plain;
  // %20 decodes to a space, so the text searched for is "INES 24". It matches in the middle of a
  // name and in any case.
  EXPECT_EQ(category_names(plain), std::vector<std::string>{"Wines 24"});
}

// In an SQL LIKE pattern % stands for any run of characters and _ for any single one. Typed into
// the search box they must match only themselves.
TEST_F(RecordsApi, CategorySearchTakesLikeWildcardsLiterally) {
  Registered b = register_business("catwild");
  const std::string& t = b.owner.access;
  // "SnackXBar" is there to catch a live underscore: as a wildcard, "K_b" would match it as well
  // as "Snack_Bar". The C++ escape in "Back\\Slash" makes one backslash.
  for (const char* name : {"100% Juice", "Snack_Bar", "SnackXBar", "Back\\Slash", "Plain"}) {
    ASSERT_EQ(api_->post("/api/v1/categories/business", {{"name", name}}, t).status, 201);
  }
  // The query is pasted into the URL as it stands, so it must already be percent-encoded. The
  // expected names are in list order.
  struct Case {
    const char* query;
    std::vector<std::string> expected;
  };
  // %25 decodes to a percent sign, %5C to a backslash and %20 to a space. "0%25%20j" is thus "0%
  // j", found inside "100% Juice". "%5C%25" is a backslash followed by a percent sign, which no
  // name contains; if the backslash were taken as an escape, it would wrongly find the juice.
  const std::vector<Case> cases = {
      {"%25", {"100% Juice"}},
      {"0%25%20j", {"100% Juice"}},
      {"_", {"Snack_Bar"}},
      {"K_b", {"Snack_Bar"}},
      {"%5C", {"Back\\Slash"}},
      {"%5C%25", {}},
      {"snack", {"Snack_Bar", "SnackXBar"}},
  };
  for (const auto& c : cases) {
    Reply r =
        api_->get(std::string("/api/v1/categories/business?page=1&limit=20&search=") + c.query, t);
    ASSERT_EQ(r.status, 200) << c.query << " " << r.raw;
    EXPECT_EQ(category_names(r.body["data"]), c.expected) << c.query;
    // The total has to apply the same literal match as the rows.
    EXPECT_EQ(r.body["meta"]["total"], c.expected.size()) << c.query;
  }
}

// Deletes one of two used categories and looks at the items through the inventory list, before and
// after, in both businesses.
TEST_F(RecordsApi, DeletingACategoryLeavesItsItemsUncategorisedAndAFailedDeleteChangesNothing) {
  Registered b = register_business("catdel");
  Registered other = register_business("catdelother");
  const std::string& t = b.owner.access;
  auto add_category = [&](const std::string& name) {
    return api_->post("/api/v1/categories/business", {{"name", name}}, t)
        .body["data"]
        .value("_id", "");
  };
  std::string dairy = add_category("Dairy");
  std::string grains = add_category("Grains");
  // The category is passed as an id. As the ASSERT leaves only this lambda, a failed create shows
  // up again later, when category_of finds no row.
  auto add_item = [&](const Registered& biz, const std::string& name, const std::string& category) {
    Reply r = api_->post("/api/v1/inventory",
                         {{"name", name},
                          {"branchId", biz.first_branch_id},
                          {"category", category},
                          {"totalQuantity", 4},
                          {"quantityInPiece", 4},
                          {"buyingPricePerPiece", 500},
                          {"sellingPricePerPiece", 650}},
                         biz.owner.access);
    ASSERT_EQ(r.status, 201) << r.raw;
  };
  add_item(b, "Peak Milk", dairy);
  add_item(b, "Three Crowns", dairy);
  add_item(b, "Ofada Rice", grains);
  // Another business's item whose free-text category happens to be this id.
  add_item(other, "Their Milk", dairy);
  // Each caller gives one word that fits a single item, which also keeps spaces out of the URL.
  // The checks are EXPECTs because ASSERT cannot be used in a function that returns a value; with
  // no rows a null comes back, so the caller's comparison fails instead of indexing an empty list.
  auto category_of = [&](const Registered& biz, const std::string& name) {
    Reply r = api_->get("/api/v1/inventory?search=" + name, biz.owner.access);
    EXPECT_EQ(r.status, 200) << r.raw;
    EXPECT_EQ(r.body["data"].size(), 1u) << name << " " << r.raw;
    return r.body["data"].empty() ? json() : r.body["data"][0]["category"];
  };
  // An item whose category exists reads back as this pair of id and name, not as the bare id that
  // was sent.
  const json grains_ref = {{"_id", grains}, {"name", "Grains"}};
  ASSERT_EQ(category_of(b, "Peak"), (json{{"_id", dairy}, {"name", "Dairy"}}));

  // Refused deletes: another business, staff without the right, an unknown id.
  std::string clerk = add_staff(b, "clerk@catdel.ng", "SHOP_ATTENDANT").access;
  EXPECT_EQ(api_->del("/api/v1/categories/business/" + grains, other.owner.access).status, 404);
  EXPECT_EQ(api_->del("/api/v1/categories/business/" + grains, clerk).status, 403);
  // One extra character makes an id that belongs to no category.
  EXPECT_EQ(api_->del("/api/v1/categories/business/" + grains + "x", t).status, 404);
  // After the three refusals the item still has its category and both categories are still listed.
  EXPECT_EQ(category_of(b, "Ofada"), grains_ref);
  EXPECT_EQ(api_->get("/api/v1/categories/business", t).body.size(), 2u);

  ASSERT_EQ(api_->del("/api/v1/categories/business/" + dairy, t).status, 200);
  // Items of the deleted category read back with an empty string, not with the old id.
  EXPECT_EQ(category_of(b, "Peak"), "");
  EXPECT_EQ(category_of(b, "Three"), "");
  EXPECT_EQ(category_of(b, "Ofada"), grains_ref);
  // Here the id is plain text that names none of that business's categories, so it reads back
  // unchanged.
  EXPECT_EQ(category_of(other, "Their"), dairy) << "another business's items are not touched";
  // Filtering by the old id finds nothing in this business, even though the other one still has an
  // item carrying that text.
  Reply filtered = api_->get("/api/v1/inventory?category=" + dairy, t);
  EXPECT_TRUE(filtered.body["data"].empty()) << filtered.raw;
}

// Takes one manager through listing, editing, permissions, the branch filter and removal. The
// steps build on each other, so the counts depend on their order.
TEST_F(RecordsApi, StaffAreListedEditedAndRemovedWithTheirPermissions) {
  Registered b = register_business("staff");
  const std::string& t = b.owner.access;
  Session m = add_staff(b, "mgr@staff.ng", "BRANCH_MANAGER", {}, b.first_branch_id);
  std::string id = m.user["_id"];

  Reply list = api_->get("/api/v1/users", t);
  ASSERT_EQ(list.status, 200);
  // The owner is listed too, ahead of the manager, which is why the manager is read at index 1.
  ASSERT_EQ(list.body["data"].size(), 2u);
  const json& staff = list.body["data"][1];
  EXPECT_EQ(staff["email"], "mgr@staff.ng");
  EXPECT_EQ(staff["branchId"], b.first_branch_id);
  EXPECT_EQ(staff["status"], "active");
  // An encoded argon2 hash begins with the name of its algorithm. Searching the raw reply finds
  // one in any field, whatever the field is called.
  EXPECT_FALSE(list.raw.find("argon2") != std::string::npos);

  // The email differs from the stored one only in case and is accepted as unchanged; a different
  // address is refused with 400 further down. The empty branchId takes the manager off the first
  // branch.
  Reply edit = api_->patch("/api/v1/users/" + id,
                           {{"name", "Musa Ali"},
                            {"email", "MGR@staff.ng"},
                            {"phone", "0805"},
                            {"role", "SHOP_ATTENDANT"},
                            {"branchId", ""}},
                           t);
  ASSERT_EQ(edit.status, 200) << edit.raw;
  EXPECT_EQ(edit.body["data"]["role"], "SHOP_ATTENDANT");
  EXPECT_EQ(edit.body["data"]["branchId"], "");
  EXPECT_EQ(api_->patch("/api/v1/users/" + id, {{"email", "other@staff.ng"}}, t).status, 400);

  // One permission is granted and one is refused, so the two lists checked after the login have to
  // differ.
  json grants = {{"view_inventory", true}, {"create_sales", false}};
  ASSERT_EQ(
      api_->patch("/api/v1/users/" + id + "/permissions", {{"permissions", grants}}, t).status,
      200);
  EXPECT_EQ(api_->get("/api/v1/users/" + id + "/permissions", t).body["data"]["permissions"],
            grants);
  // The user object comes with the login reply, so a new login is needed to see the changed
  // grants. customPermissions returns both entries, while permissions lists only the one set to
  // true.
  Session relogged = login("mgr@staff.ng", "Temp#pass1");
  EXPECT_EQ(relogged.user["customPermissions"], grants);
  EXPECT_EQ(relogged.user["permissions"], json::array({"view_inventory"}));

  // The branch filter keeps that branch's staff and those of every branch.
  Reply other = api_->post("/api/v1/branches", {{"branchName", "Two"}, {"location", "Two"}}, t);
  std::string two = other.body["data"]["_id"];
  add_staff(b, "two@staff.ng", "SHOP_ATTENDANT", {}, two);
  auto in_first = api_->get("/api/v1/users?branchId=" + b.first_branch_id, t).body["data"];
  for (const auto& u : in_first) EXPECT_NE(u["email"], "two@staff.ng");
  // These two are the owner and the former manager, whose branchId was emptied above and who
  // therefore counts for every branch.
  EXPECT_EQ(in_first.size(), 2u);

  EXPECT_EQ(api_->del("/api/v1/users/" + id, t).status, 200);
  // Three accounts less the removed one: the owner and the attendant of the second branch remain.
  EXPECT_EQ(api_->get("/api/v1/users", t).body["data"].size(), 2u);
  EXPECT_EQ(
      api_->post("/api/v1/auth/login", {{"email", "mgr@staff.ng"}, {"password", "Temp#pass1"}})
          .status,
      401);
  // The address is free again for a new account.
  add_staff(b, "mgr@staff.ng", "SHOP_ATTENDANT");
}

TEST_F(RecordsApi, AStaffManagerCannotDisableOrRemoveTheirOwnAccount) {
  Registered b = register_business("self");
  // With manage_staff granted, the refusals expected below are 409 for acting on oneself, not the
  // 403 given for a missing right.
  Session admin = add_staff(b, "admin@self.ng", "BRANCH_MANAGER", {{"manage_staff", true}});
  std::string id = admin.user["_id"];
  EXPECT_EQ(api_->patch("/api/v1/users/" + id + "/disable", json::object(), admin.access).status,
            409);
  EXPECT_EQ(api_->del("/api/v1/users/" + id, admin.access).status, 409);
}

// The fields are read straight from the body, with no data wrapper as the branch routes have.
TEST_F(RecordsApi, TheProfileCarriesTheBusinessAndItsBranchesAtTheTopLevel) {
  Registered b = register_business("prof");
  Reply p = api_->get("/api/v1/business/profile", b.owner.access);
  ASSERT_EQ(p.status, 200);
  EXPECT_EQ(p.body["name"], "Shop prof");
  EXPECT_EQ(p.body["address"], "1 Market Road");
  EXPECT_EQ(p.body["phone"], "0803 000 0000");
  // An absent logo is an empty string and the colours are an array, so neither may come back as
  // null.
  EXPECT_EQ(p.body["logo"], "");
  EXPECT_TRUE(p.body["brandColors"].is_array());
  EXPECT_EQ(p.body["branches"].size(), 1u);
}

// Tries a preflight from an allowed origin and from a foreign one, then an ordinary request, then
// a changed list of origins.
TEST_F(RecordsApi, CorsAnswersOnlyTheAllowedOrigins) {
  // This is what a browser sends by itself before a cross-origin request that carries JSON or an
  // Authorization header.
  Reply pre = api_->send_raw("OPTIONS", "/api/v1/auth/login", "", "",
                             {{"Origin", "mercavolt://app"},
                              {"Access-Control-Request-Method", "POST"},
                              {"Access-Control-Request-Headers", "content-type,authorization"}});
  EXPECT_EQ(pre.status, 204);
  EXPECT_EQ(pre.headers["Access-Control-Allow-Origin"], "mercavolt://app");
  // Idempotency-Key was not among the headers asked for, yet the reply must allow it.
  EXPECT_NE(pre.headers["Access-Control-Allow-Headers"].find("Idempotency-Key"), std::string::npos);

  Reply evil =
      api_->send_raw("OPTIONS", "/api/v1/auth/login", "", "", {{"Origin", "https://evil.example"}});
  EXPECT_EQ(evil.status, 403);
  // Counting shows that the header is absent, not merely empty.
  EXPECT_EQ(evil.headers.count("Access-Control-Allow-Origin"), 0u);

  // The real reply needs the header as well, since a browser otherwise keeps the reply from the
  // page. The login's own status does not matter here.
  Reply get =
      api_->send_raw("POST", "/api/v1/auth/login", "{}", "", {{"Origin", "mercavolt://app"}});
  EXPECT_EQ(get.headers["Access-Control-Allow-Origin"], "mercavolt://app");

  // The list is replaced, not added to, so the app origin accepted above must be refused at the
  // end.
  restart([](app::Options& o) { o.cors_origins = {"http://127.0.0.1:5173"}; });
  Reply other =
      api_->send_raw("OPTIONS", "/api/v1/branches", "", "", {{"Origin", "http://127.0.0.1:5173"}});
  EXPECT_EQ(other.status, 204);
  EXPECT_EQ(
      api_->send_raw("OPTIONS", "/api/v1/branches", "", "", {{"Origin", "mercavolt://app"}}).status,
      403);
}

TEST_F(RecordsApi, RecordsSurviveARestartOfTheService) {
  Registered b = register_business("persist");
  ASSERT_EQ(api_->post("/api/v1/categories/business", {{"name", "Kept"}}, b.owner.access).status,
            201);
  // Restarts with the options untouched, so whatever is still there afterwards came from storage.
  restart([](app::Options&) {});
  Session s = login(b.email, kStrongPassword);
  EXPECT_EQ(api_->get("/api/v1/categories/business", s.access).body[0]["name"], "Kept");
  // Sessions too: the old token still works after the restart.
  EXPECT_EQ(api_->get("/api/v1/branches", b.owner.access).status, 200);
}

}  // namespace
}  // namespace mv::test
