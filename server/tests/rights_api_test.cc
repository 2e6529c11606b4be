// Every route of the service against every kind of member: the service itself
// refuses what a role or permission does not allow (403), whatever the
// interface shows.
#include <set>

#include "test_support.h"

namespace mv::test {
namespace {

// Sends each route in a table once for every kind of member and expects a 2xx or a 403, then once
// without a token and expects a 401. For each request the fixture creates new records as the owner
// and puts their ids into the path, so one actor's delete cannot spoil the next actor's try. A
// test must register its business before such records are made, and stock the item before a sale
// body is built. Two shorter tests cover the owner's account as a target and permissions that
// change while a token is in use.
struct RouteCase {
  const char* method;
  const char* path;  // {branch}, {category}, {staff}: a fresh record of the business
  json body;
  std::set<std::string> allowed;  // actor names; "*" for every signed-in member
};

class RightsApi : public ServiceTest {
 protected:
  // Creates one record of the given kind as the owner and returns its id. A kind not named in the
  // branches, such as "staff", falls to the last one and makes a shop attendant.
  std::string fresh(const std::string& kind) {
    static int n = 0;
    std::string tag = std::to_string(++n);
    Reply r;
    if (kind == "branch") {
      r = api_->post("/api/v1/branches", {{"branchName", "B" + tag}, {"location", "L"}},
                     biz_.owner.access);
    } else if (kind == "category") {
      r = api_->post("/api/v1/categories/business", {{"name", "C" + tag}}, biz_.owner.access);
    } else if (kind == "customer") {
      r = api_->post("/api/v1/customers", {{"name", "K" + tag}}, biz_.owner.access);
    } else if (kind == "sale" || kind == "debt") {
      // Both kinds come from one credit sale: "sale" takes the sale's own id at the end, while
      // "debt" takes the id under debtId and returns before the status checks.
      json body = sale_body();
      body["paymentMethod"] = "debt";
      body["customerName"] = "Debtor";
      body["customerPhone"] = "0803";
      r = api_->post("/api/v1/sales", body, biz_.owner.access);
      if (kind == "debt") return r.body["data"]["debtId"].value("_id", "");
    } else {
      r = api_->post("/api/v1/users",
                     {{"name", "S"},
                      {"email", "target" + tag + "@rights.ng"},
                      {"phone", "1"},
                      {"password", "Target#pw1"},
                      {"role", "SHOP_ATTENDANT"}},
                     biz_.owner.access);
    }
    EXPECT_GE(r.status, 200);
    EXPECT_LT(r.status, 300) << r.raw;
    return r.body["data"].value("_id", "");
  }

  // Makes a record only for a marker that occurs in the path: "/branches/{branch}/metrics" costs
  // one new branch, "/expenses" nothing. Two calls with the same path give different ids.
  std::string expand(std::string path) {
    for (const char* kind : {"branch", "category", "staff", "customer", "sale", "debt"}) {
      std::string marker = std::string("{") + kind + "}";
      auto at = path.find(marker);
      if (at != std::string::npos) path.replace(at, marker.size(), fresh(kind));
    }
    return path;
  }

  // Gives repeated creations from one table row different names and emails, on a copy so the table
  // stays as written. The name Cat becomes Cat1, then Cat2; a body with both fields takes two
  // numbers. Only these exact keys are touched, so branchName or an invoice id is sent unchanged.
  json unique(json body) {
    static int n = 0;
    if (body.contains("name")) body["name"] = body["name"].get<std::string>() + std::to_string(++n);
    if (body.contains("email")) body["email"] = "new" + std::to_string(++n) + "@rights.ng";
    return body;
  }

  // A one-piece cash sale of `item_`, as the checkout sends it.
  json sale_body() {
    // Reads item_ at the time of the call, so the item must already be stocked; the price of 100
    // is the one it is created with.
    return cash_sale(biz_.first_branch_id, json::array({{{"itemId", item_},
                                                         {"quantity", 1},
                                                         {"packageType", "piece"},
                                                         {"sellingPrice", 100},
                                                         {"discount", 0}}}));
  }

  Registered biz_;
  std::string item_;
};

TEST_F(RightsApi, EveryRouteAllowsExactlyTheRolesAndPermissionsItShould) {
  biz_ = register_business("rights");
  // Where a permission is given, it comes on top of a role whose bare form is also in the map
  // (manager, attendant), so a route that opens shows which of the two opened it. The keys are the
  // names used in the allowed sets; a misspelt name there would make the test expect 403.
  std::map<std::string, std::string> tokens = {
      {"owner", biz_.owner.access},
      {"manager", add_staff(biz_, "manager@rights.ng", "BRANCH_MANAGER").access},
      {"attendant", add_staff(biz_, "attendant@rights.ng", "SHOP_ATTENDANT").access},
      {"stock_clerk",
       add_staff(biz_, "clerk@rights.ng", "SHOP_ATTENDANT", {{"manage_inventory", true}}).access},
      {"staff_admin",
       add_staff(biz_, "admin@rights.ng", "BRANCH_MANAGER", {{"manage_staff", true}}).access},
      {"staff_viewer",
       add_staff(biz_, "viewer@rights.ng", "SHOP_ATTENDANT", {{"view_staff", true}}).access},
      {"cashier",
       add_staff(biz_, "cashier@rights.ng", "SHOP_ATTENDANT", {{"create_sales", true}}).access},
      {"historian",
       add_staff(biz_, "history@rights.ng", "SHOP_ATTENDANT", {{"view_sales_history", true}})
           .access},
      {"customer_viewer",
       add_staff(biz_, "custview@rights.ng", "SHOP_ATTENDANT", {{"view_customers", true}}).access},
      {"customer_manager",
       add_staff(biz_, "custman@rights.ng", "SHOP_ATTENDANT", {{"manage_customers", true}}).access},
      // A grant switched off is no grant.
      {"revoked",
       add_staff(biz_, "revoked@rights.ng", "SHOP_ATTENDANT", {{"manage_inventory", false}})
           .access},
  };
  // Stocked far beyond need, since each {sale} or {debt} marker sells another piece. It has to
  // exist before the table below, whose sale_body() is evaluated while the table is built.
  item_ = api_->post("/api/v1/inventory",
                     {{"name", "Rights rice"},
                      {"branchId", biz_.first_branch_id},
                      {"totalQuantity", 1000000},
                      {"sellingPricePerPiece", 100}},
                     biz_.owner.access)
              .body["data"]
              .value("_id", "");
  const std::set<std::string> kAll = {"*"};
  const std::set<std::string> kCustomerReaders = {"owner", "customer_viewer", "customer_manager"};
  const std::set<std::string> kCustomerManagers = {"owner", "customer_manager"};
  // Row order matters where rows share state: INV-1 and EST-1 are posted by every actor under the
  // same id, then deleted by every actor, and each repeat must still answer 2xx. The
  // change-password row also runs for everyone, and later rows use the same tokens, so these must
  // outlive the change. A nullptr body means the request has none.
  const std::vector<RouteCase> table = {
      {"GET", "/branches", nullptr, kAll},
      {"GET", "/branches/{branch}", nullptr, kAll},
      {"GET", "/branches/{branch}/metrics", nullptr, {"owner"}},
      {"POST", "/branches", {{"branchName", "New"}, {"location", "Lekki"}}, {"owner"}},
      {"PATCH", "/branches/{branch}", {{"location", "Ajah"}}, {"owner"}},
      {"DELETE", "/branches/{branch}", nullptr, {"owner"}},
      {"GET", "/categories/business", nullptr, kAll},
      {"GET", "/categories/business?page=1&limit=10", nullptr, kAll},
      {"POST", "/categories/business", {{"name", "Cat"}}, {"owner", "stock_clerk"}},
      {"PUT", "/categories/business/{category}", {{"name", "Ren"}}, {"owner", "stock_clerk"}},
      {"DELETE", "/categories/business/{category}", nullptr, {"owner", "stock_clerk"}},
      {"GET", "/business/profile", nullptr, kAll},
      {"GET", "/users", nullptr, {"owner", "staff_admin", "staff_viewer"}},
      {"POST",
       "/users",
       {{"name", "N"},
        {"email", "x"},
        {"phone", "1"},
        {"password", ""},
        {"role", "SHOP_ATTENDANT"}},
       {"owner", "staff_admin"}},
      {"PATCH", "/users/{staff}", {{"phone", "0809"}}, {"owner", "staff_admin"}},
      {"DELETE", "/users/{staff}", nullptr, {"owner", "staff_admin"}},
      {"PATCH", "/users/{staff}/disable", nullptr, {"owner", "staff_admin"}},
      {"PATCH", "/users/{staff}/enable", nullptr, {"owner", "staff_admin"}},
      {"PATCH",
       "/users/{staff}/reset-password",
       {{"newPassword", "Reset#pw12"}},
       {"owner", "staff_admin"}},
      {"GET", "/users/{staff}/permissions", nullptr, {"owner", "staff_admin", "staff_viewer"}},
      // Granting permissions is for owners only, even for those who manage staff.
      {"PATCH",
       "/users/{staff}/permissions",
       {{"permissions", {{"view_inventory", true}}}},
       {"owner"}},
      {"POST", "/users/change-password", {{"newPassword", kStrongPassword}}, kAll},
      {"POST", "/sales", sale_body(), {"owner", "cashier"}},
      {"GET", "/sales", nullptr, {"owner", "historian"}},
      {"GET", "/sales/{sale}", nullptr, {"owner", "historian", "customer_viewer"}},
      {"GET", "/debts/{debt}", nullptr, {"owner", "historian"}},
      // The checkout's customer picker searches and adds customers.
      {"GET", "/customers", nullptr, {"owner", "cashier", "customer_viewer", "customer_manager"}},
      {"POST", "/customers", {{"name", "Walk"}}, {"owner", "cashier", "customer_manager"}},
      {"GET", "/customers/{customer}", nullptr, kCustomerReaders},
      {"GET", "/customers/{customer}/sales", nullptr, kCustomerReaders},
      {"GET", "/customers/{customer}/summary", nullptr, kCustomerReaders},
      {"GET", "/customers/{customer}/top-products", nullptr, kCustomerReaders},
      {"PATCH", "/customers/{customer}", {{"phone", "0809"}}, kCustomerManagers},
      {"PATCH", "/customers/{customer}/archive", nullptr, kCustomerManagers},
      {"DELETE", "/customers/{customer}", nullptr, kCustomerManagers},
      // Alerts show the stock: whoever may read it for selling or keeping it.
      {"GET", "/alerts", nullptr, {"owner", "stock_clerk", "cashier"}},
      {"DELETE", "/alerts/low-stock-1", nullptr, {"owner", "stock_clerk", "cashier"}},
      {"GET", "/expenses", nullptr, {"owner"}},
      // The invoice and estimate registers are open to every member.
      {"GET", "/invoices", nullptr, kAll},
      {"POST",
       "/invoices",
       {{"id", "INV-1"},
        {"client", "A"},
        {"amount", 10},
        {"date", "2026-12-01"},
        {"due", "2026-12-31"},
        {"status", "Pending"}},
       kAll},
      {"DELETE", "/invoices/INV-1", nullptr, kAll},
      {"GET", "/estimates", nullptr, kAll},
      {"POST",
       "/estimates",
       {{"id", "EST-1"},
        {"client", "A"},
        {"amount", 10},
        {"date", "2026-12-01"},
        {"validity", "30 days"},
        {"status", "Pending"}},
       kAll},
      {"DELETE", "/estimates/EST-1", nullptr, kAll},
  };

  for (const auto& row : table) {
    for (const auto& [who, token] : tokens) {
      // Expanded inside the actor loop, also for actors who will be refused: with an existing
      // record the answer is about rights (403), not about a missing id (404), which would fail
      // the exact match below.
      std::string path = std::string("/api/v1") + expand(row.path);
      std::optional<json> body;
      if (!row.body.is_null()) body = unique(row.body);
      Reply r = api_->send(row.method, path, body, token);
      bool allowed = row.allowed.count("*") || row.allowed.count(who);
      if (allowed) {
        EXPECT_TRUE(r.status >= 200 && r.status < 300)
            << who << " " << row.method << " " << row.path << " -> " << r.status << " " << r.raw;
      } else {
        EXPECT_EQ(r.status, 403) << who << " " << row.method << " " << row.path << " " << r.raw;
      }
    }
    // Without a token every route asks for a sign-in.
    Reply anon = api_->send(row.method, std::string("/api/v1") + expand(row.path),
                            row.body.is_null() ? std::nullopt : std::optional<json>(row.body));
    EXPECT_EQ(anon.status, 401) << row.method << " " << row.path;
  }
}

// The table shows that manage_staff lets this member edit, disable, reset and delete staff, so the
// refusals here come from the target being the owner and not from a missing permission.
TEST_F(RightsApi, OwnerAccountsCannotBeChangedThroughTheStaffRoutes) {
  biz_ = register_business("ownerguard");
  Session admin = add_staff(biz_, "admin@guard.ng", "BRANCH_MANAGER", {{"manage_staff", true}});
  std::string owner_id = biz_.owner.user["_id"];
  // The empty suffix is the plain edit route. The action is wrapped in std::string for the
  // comparison because two character pointers would compare addresses, not text.
  for (const char* action : {"/disable", "/reset-password", ""}) {
    Reply r =
        api_->patch("/api/v1/users/" + owner_id + action,
                    std::string(action) == "/reset-password" ? json{{"newPassword", "Hijack#pw1"}}
                                                             : json{{"phone", "0"}},
                    admin.access);
    EXPECT_EQ(r.status, 403) << action << " " << r.raw;
  }
  EXPECT_EQ(api_->del("/api/v1/users/" + owner_id, admin.access).status, 403);
  // Signs in with the first password, since the refused requests must have left the account
  // enabled and must not have set Hijack#pw1.
  login(biz_.email, kStrongPassword);
}

// The clerk's token is issued before the grant and reused after it, so going from 403 to 201 needs
// the service to look at the current permissions, not at those held at sign-in. The owner makes
// the grant, since only owners may.
TEST_F(RightsApi, PermissionChangesTakeEffectOnTheNextRequest) {
  biz_ = register_business("live");
  Session clerk = add_staff(biz_, "clerk@live.ng", "SHOP_ATTENDANT");
  EXPECT_EQ(api_->post("/api/v1/categories/business", {{"name", "Soap"}}, clerk.access).status,
            403);
  std::string id = clerk.user["_id"];
  ASSERT_EQ(api_->patch("/api/v1/users/" + id + "/permissions",
                        {{"permissions", {{"manage_inventory", true}}}}, biz_.owner.access)
                .status,
            200);
  EXPECT_EQ(api_->post("/api/v1/categories/business", {{"name", "Soap"}}, clerk.access).status,
            201);
}

}  // namespace
}  // namespace mv::test
