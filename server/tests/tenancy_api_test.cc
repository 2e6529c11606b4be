// Two businesses on one service never see or touch each other's records: a
// foreign id answers 404 exactly like an id that does not exist.
#include "test_support.h"

namespace mv::test {
namespace {

using TenancyApi = ServiceTest;

// Collects the ids as a set, so a list can be compared without depending on its order. A row
// without an _id adds an empty string, which then shows up as an unexpected member and not as a
// silent gap.
std::set<std::string> ids(const json& rows) {
  std::set<std::string> out;
  for (const auto& r : rows) out.insert(r.value("_id", ""));
  return out;
}

// Builds a full set of records for Beta, aims requests at them with Alpha's token, then reads both
// sides back. The status codes alone don't prove that nothing changed, so the last part asks again
// as Beta.
TEST_F(TenancyApi, NoRouteReadsOrChangesAnotherBusinessesRecords) {
  Registered a = register_business("alpha");
  Registered b = register_business("beta");
  // Beta's records: a second branch, a category and a staff member.
  std::string b_branch =
      api_->post("/api/v1/branches", {{"branchName", "Beta 2"}, {"location", "Kano"}},
                 b.owner.access)
          .body["data"]["_id"];
  std::string b_category =
      api_->post("/api/v1/categories/business", {{"name", "Beta stuff"}}, b.owner.access)
          .body["data"]["_id"];
  // Empty permissions make add_staff skip its permissions request, and the final check for an
  // empty object depends on that.
  Session b_staff = add_staff(b, "staff@beta.ng", "SHOP_ATTENDANT", {}, b_branch);
  std::string b_user = b_staff.user["_id"];
  std::string b_owner = b.owner.user["_id"];
  // Beta's customer, item, and a debt sale of it.
  std::string b_customer =
      api_->post("/api/v1/customers", {{"name", "Beta buyer"}}, b.owner.access).body["data"]["_id"];
  // Ten pieces are stocked here and the debt sale below takes one, so the stock check at the end
  // expects 9.
  std::string b_item = api_->post("/api/v1/inventory",
                                  {{"name", "Beta rice"},
                                   {"branchId", b.first_branch_id},
                                   {"totalQuantity", 10},
                                   {"sellingPricePerPiece", 100}},
                                  b.owner.access)
                           .body["data"]["_id"];
  json b_line = {{"itemId", b_item},
                 {"quantity", 1},
                 {"packageType", "piece"},
                 {"sellingPrice", 100},
                 {"discount", 0}};
  // Paying by debt makes the sale create a debt record as well, which gives the /debts probe an id
  // to ask for. The same body is later copied as the base of Alpha's sales.
  json b_sale_body = {{"items", json::array({b_line})}, {"paymentMethod", "debt"},
                      {"branchId", b.first_branch_id},  {"customerId", b_customer},
                      {"customerName", "Beta buyer"},   {"customerPhone", "0803"}};
  json b_sale = api_->post("/api/v1/sales", b_sale_body, b.owner.access).body["data"];
  std::string b_sale_id = b_sale["_id"];
  // The sale reply carries debtId as a nested object, so the id is one level further down.
  std::string b_debt = b_sale["debtId"]["_id"];
  // Alpha's sale naming Beta's item, customer or branch.
  json a_sale = b_sale_body;
  // With Alpha's own branch and no customer, Beta's item is the only foreign id left in this sale.
  a_sale["branchId"] = a.first_branch_id;
  a_sale.erase("customerId");
  json a_with_b_customer = a_sale;
  a_with_b_customer["customerId"] = b_customer;
  std::string a_item = api_->post("/api/v1/inventory",
                                  {{"name", "Alpha rice"},
                                   {"branchId", a.first_branch_id},
                                   {"sellingPricePerPiece", 100}},
                                  a.owner.access)
                           .body["data"]["_id"];
  // Here the item is Alpha's own and the branch is Beta's, so the branch alone must cause the
  // refusal.
  json a_in_b_branch = a_sale;
  a_in_b_branch["items"][0]["itemId"] = a_item;
  a_in_b_branch["branchId"] = b_branch;

  const std::string& t = a.owner.access;
  // One request to send as Alpha. The path leaves out the /api/v1 prefix, which the loop adds, and
  // a body of nullopt sends no body at all.
  struct Probe {
    const char* method;
    std::string path;
    std::optional<json> body;
  };
  // The probes run in this order against the same records, reads and writes mixed. Values such as
  // "Taken" differ from what Beta stored, so a write that got through can be seen afterwards.
  const std::vector<Probe> probes = {
      {"GET", "/branches/" + b_branch, std::nullopt},
      {"GET", "/branches/" + b_branch + "/metrics", std::nullopt},
      {"PATCH", "/branches/" + b_branch, json{{"location", "Taken"}}},
      {"DELETE", "/branches/" + b_branch, std::nullopt},
      {"PUT", "/categories/business/" + b_category, json{{"name", "Taken"}}},
      {"DELETE", "/categories/business/" + b_category, std::nullopt},
      {"GET", "/users?branchId=" + b_branch, std::nullopt},
      {"PATCH", "/users/" + b_user, json{{"name", "Taken"}}},
      {"DELETE", "/users/" + b_user, std::nullopt},
      {"PATCH", "/users/" + b_user + "/disable", std::nullopt},
      {"PATCH", "/users/" + b_user + "/enable", std::nullopt},
      {"PATCH", "/users/" + b_user + "/reset-password", json{{"newPassword", "Taken#pw12"}}},
      {"GET", "/users/" + b_user + "/permissions", std::nullopt},
      {"PATCH", "/users/" + b_user + "/permissions",
       json{{"permissions", {{"manage_staff", true}}}}},
      {"PATCH", "/users/" + b_owner + "/disable", std::nullopt},
      // A reference to a foreign branch inside a body is just as unknown.
      {"POST", "/users",
       json{{"name", "Spy"},
            {"email", "spy@alpha.ng"},
            {"phone", "1"},
            {"password", ""},
            {"role", "SHOP_ATTENDANT"},
            {"branchId", b_branch}}},
      {"PATCH", "/users/" + a.owner.user["_id"].get<std::string>(), json{{"branchId", b_branch}}},
      {"GET", "/sales/" + b_sale_id, std::nullopt},
      {"GET", "/debts/" + b_debt, std::nullopt},
      {"POST", "/sales", a_sale},
      {"POST", "/sales", a_with_b_customer},
      {"POST", "/sales", a_in_b_branch},
      {"GET", "/customers/" + b_customer, std::nullopt},
      {"PATCH", "/customers/" + b_customer, json{{"name", "Taken"}}},
      {"PATCH", "/customers/" + b_customer + "/archive", std::nullopt},
      {"DELETE", "/customers/" + b_customer, std::nullopt},
      {"GET", "/customers/" + b_customer + "/sales", std::nullopt},
      {"GET", "/customers/" + b_customer + "/summary", std::nullopt},
      {"GET", "/customers/" + b_customer + "/top-products", std::nullopt},
  };
  for (const auto& p : probes) {
    Reply r = api_->send(p.method, "/api/v1" + p.path, p.body, t);
    // Alpha's own owner account is out of reach of the staff routes (403)
    // before the foreign branch is even looked at; everything else is 404.
    int expected =
        p.path.find(a.owner.user["_id"].get<std::string>()) != std::string::npos ? 403 : 404;
    // EXPECT lets the remaining probes run after a mismatch. A request that got no answer has
    // status 0 and so fails against 403 and 404 alike.
    EXPECT_EQ(r.status, expected) << p.method << " " << p.path << " " << r.raw;
  }

  // Lists and the profile show only Alpha's own records.
  auto branches = api_->get("/api/v1/branches", t).body["data"];
  // Registration gave Alpha one branch and the test adds no other, so the set must hold exactly
  // that id.
  EXPECT_EQ(ids(branches), std::set<std::string>{a.first_branch_id});
  // Without a page parameter the body is the list itself; with one it is an object whose
  // meta.total holds the count. Both forms are checked.
  EXPECT_TRUE(api_->get("/api/v1/categories/business", t).body.empty());
  EXPECT_EQ(api_->get("/api/v1/categories/business?page=1", t).body["meta"]["total"], 0);
  auto users = api_->get("/api/v1/users", t).body["data"];
  // Only the owner may be listed. This also shows that the refused POST /users left no "Spy"
  // account behind.
  EXPECT_EQ(ids(users), std::set<std::string>{a.owner.user["_id"].get<std::string>()});
  auto profile = api_->get("/api/v1/business/profile", t).body;
  EXPECT_EQ(profile["_id"], a.business_id);
  EXPECT_EQ(profile["branches"].size(), 1u);

  // Zero sales confirms that none of the three refused POST /sales requests stored anything.
  EXPECT_EQ(api_->get("/api/v1/sales", t).body["meta"]["total"], 0);
  EXPECT_EQ(api_->get("/api/v1/customers", t).body["meta"]["total"], 0);

  // Beta's records are untouched.
  const std::string& bt = b.owner.access;
  // Reading with Beta's token shows the branch still exists, and its location would be "Taken" had
  // the PATCH worked.
  EXPECT_EQ(api_->get("/api/v1/branches/" + b_branch, bt).body["data"]["location"], "Kano");
  auto cats = api_->get("/api/v1/categories/business", bt).body;
  // ASSERT stops the test here, because the next line indexes the first element.
  ASSERT_EQ(cats.size(), 1u);
  EXPECT_EQ(cats[0]["name"], "Beta stuff");
  auto staff = api_->get("/api/v1/users", bt).body["data"];
  // The two users are the owner and the one staff member. Both were targets of a disable probe, so
  // both statuses are checked.
  EXPECT_EQ(staff.size(), 2u);
  for (const auto& u : staff) EXPECT_EQ(u["status"], "active");
  // This token was issued before the probes ran, so the staff member's session must have survived
  // them.
  EXPECT_EQ(api_->get("/api/v1/branches", b_staff.access).status, 200);
  EXPECT_EQ(api_->get("/api/v1/customers/" + b_customer, bt).body["data"]["status"], "ACTIVE");
  // 10 stocked minus 1 sold on debt is 9; a sale by Alpha that reached this item would have
  // lowered it further.
  EXPECT_EQ(api_->get("/api/v1/inventory/" + b_item + "/details", bt).body["data"]["totalQuantity"],
            9);
  // A probe tried to grant manage_staff to this user, so an empty object means the grant did not
  // stick.
  EXPECT_EQ(api_->get("/api/v1/users/" + b_user + "/permissions", bt).body["data"]["permissions"],
            json::object());
}

// Both businesses send the same key with the same body. If keys were shared between businesses,
// the second request could be answered with the first one's result, so two 201 replies with
// different ids are required.
TEST_F(TenancyApi, IdempotencyKeysBelongToOneBusiness) {
  Registered a = register_business("ka");
  Registered b = register_business("kb");
  std::map<std::string, std::string> key = {{"Idempotency-Key", "same-key-1"}};
  Reply ra = api_->send("POST", "/api/v1/categories/business", json{{"name", "Rice"}},
                        a.owner.access, key);
  Reply rb = api_->send("POST", "/api/v1/categories/business", json{{"name", "Rice"}},
                        b.owner.access, key);
  EXPECT_EQ(ra.status, 201);
  EXPECT_EQ(rb.status, 201);
  EXPECT_NE(ra.body["data"]["_id"], rb.body["data"]["_id"]);
  // Beta must see exactly one category, the one its own request created.
  EXPECT_EQ(api_->get("/api/v1/categories/business", b.owner.access).body.size(), 1u);
}

}  // namespace
}  // namespace mv::test
