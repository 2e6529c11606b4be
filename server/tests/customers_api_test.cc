// The /customers routes against a real service and database: the directory
// with its search and status filter, archive and the 409 on deleting a
// customer with sales, and the customer detail's period figures.
#include "test_support.h"

namespace mv::test {
namespace {

class CustomersApi : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    biz_ = register_business("cust");
    token_ = biz_.owner.access;
  }

  json add(const std::string& name, const std::string& phone = "", const std::string& email = "") {
    Reply r = api_->post("/api/v1/customers",
                         {{"name", name},
                          {"phone", phone},
                          {"email", email},
                          {"address", ""},
                          {"city", "Ikeja"},
                          {"state", "Lagos"},
                          {"notes", "Prefers\nmornings"}},
                         token_);
    EXPECT_EQ(r.status, 201) << r.raw;
    return r.body["data"];
  }

  std::string make_item(const std::string& name) {
    Reply r = api_->post("/api/v1/inventory",
                         {{"name", name},
                          {"branchId", biz_.first_branch_id},
                          {"totalQuantity", 100},
                          {"sellingPricePerPiece", 500}},
                         token_);
    EXPECT_EQ(r.status, 201) << r.raw;
    return r.body["data"]["_id"];
  }

  json sell_to(const std::string& customer_id, const json& lines) {
    Reply r = api_->post("/api/v1/sales",
                         cash_sale(biz_.first_branch_id, lines,
                                   {{"customerId", customer_id}, {"customerName", "x"}}),
                         token_);
    EXPECT_EQ(r.status, 201) << r.raw;
    return r.body["data"];
  }

  static json line(const std::string& item, double qty, double price) {
    return {{"itemId", item},
            {"quantity", qty},
            {"packageType", "piece"},
            {"sellingPrice", price},
            {"discount", 0}};
  }

  std::vector<std::string> names(const std::string& query) {
    Reply r = api_->get("/api/v1/customers" + query, token_);
    EXPECT_EQ(r.status, 200) << r.raw;
    std::vector<std::string> out;
    for (const auto& c : r.body["data"]) out.push_back(c["name"]);
    return out;
  }

  // Moves the service's clock on; the owner signs in again, as the old access
  // token has long expired by then.
  void advance_days(int days) {
    clock_.advance_ms(days * 86400000LL);
    token_ = login(biz_.email, kStrongPassword).access;
  }

  Registered biz_;
  std::string token_;
};

TEST_F(CustomersApi, TheDirectoryListsSearchesEditsAndArchives) {
  json ada = add("Ada Obi", "0803 111", "ada@example.ng");
  add("bola Ade", "0805 222");
  json chi = add("Chi Eze", "", "chi@shop.ng");
  EXPECT_EQ(ada["status"], "ACTIVE");
  EXPECT_EQ(ada["notes"], "Prefers\nmornings");

  using V = std::vector<std::string>;
  EXPECT_EQ(names(""), (V{"Ada Obi", "bola Ade", "Chi Eze"}));
  EXPECT_EQ(names("?search=ADE"), (V{"bola Ade"}));
  EXPECT_EQ(names("?search=0803"), (V{"Ada Obi"}));
  EXPECT_EQ(names("?search=shop.ng"), (V{"Chi Eze"}));
  EXPECT_EQ(names("?page=2&limit=2"), (V{"Chi Eze"}));

  std::string chi_id = chi["_id"];
  Reply archived = api_->patch("/api/v1/customers/" + chi_id + "/archive", json::object(), token_);
  ASSERT_EQ(archived.status, 200) << archived.raw;
  EXPECT_EQ(archived.body["data"]["status"], "ARCHIVED");
  EXPECT_EQ(names("?status=ACTIVE"), (V{"Ada Obi", "bola Ade"}));
  EXPECT_EQ(names("?status=ARCHIVED"), (V{"Chi Eze"}));

  std::string ada_id = ada["_id"];
  Reply edited = api_->patch("/api/v1/customers/" + ada_id,
                             {{"name", "Ada N. Obi"},
                              {"phone", "0803 999"},
                              {"email", ""},
                              {"address", "2 Broad St"},
                              {"city", "Lagos"},
                              {"state", "Lagos"},
                              {"notes", ""}},
                             token_);
  ASSERT_EQ(edited.status, 200) << edited.raw;
  json got = api_->get("/api/v1/customers/" + ada_id, token_).body["data"];
  EXPECT_EQ(got["name"], "Ada N. Obi");
  EXPECT_EQ(got["address"], "2 Broad St");
  EXPECT_EQ(got["email"], "");

  struct Bad {
    const char* what;
    json body;
  };
  for (const auto& b : std::vector<Bad>{{"no name", {{"phone", "1"}}},
                                        {"bad email", {{"name", "X"}, {"email", "not-mail"}}},
                                        {"bad status", {{"name", "X"}, {"status", "GONE"}}},
                                        {"unknown member", {{"name", "X"}, {"vip", true}}}}) {
    EXPECT_EQ(api_->post("/api/v1/customers", b.body, token_).status, 400) << b.what;
  }
  EXPECT_EQ(api_->get("/api/v1/customers?status=GONE", token_).status, 400);
}

TEST_F(CustomersApi, ACustomerWithSalesCannotBeDeletedButOneWithoutCan) {
  std::string rice = make_item("Rice");
  std::string buyer = add("Buyer")["_id"];
  std::string browser = add("Browser")["_id"];
  sell_to(buyer, json::array({line(rice, 1, 500)}));

  Reply refused = api_->del("/api/v1/customers/" + buyer, token_);
  EXPECT_EQ(refused.status, 409) << refused.raw;
  EXPECT_EQ(refused.body["message"],
            "This customer has sales history and cannot be deleted — archive them instead.");
  EXPECT_EQ(api_->get("/api/v1/customers/" + buyer, token_).status, 200);

  EXPECT_EQ(api_->del("/api/v1/customers/" + browser, token_).status, 200);
  EXPECT_EQ(api_->get("/api/v1/customers/" + browser, token_).status, 404);
  EXPECT_EQ(api_->del("/api/v1/customers/" + browser, token_).status, 404);
}

TEST_F(CustomersApi, TheDetailSummarisesThePeriodsSalesAndTopProducts) {
  std::string rice = make_item("Rice");
  std::string oil = make_item("Oil");
  std::string soap = make_item("Soap");
  std::string id = add("Regular")["_id"];
  std::string stranger = add("Stranger")["_id"];

  json first = sell_to(id, json::array({line(rice, 2, 500), line(oil, 1, 1200)}));
  std::string day1 = first["createdAt"].get<std::string>().substr(0, 10);
  advance_days(2);
  json second = sell_to(id, json::array({line(rice, 3.5, 500), line(soap, 0.25, 400)}));
  std::string day3 = second["createdAt"].get<std::string>().substr(0, 10);
  sell_to(stranger, json::array({line(soap, 50, 400)}));

  auto get = [&](const std::string& path) {
    Reply r = api_->get("/api/v1/customers/" + id + path, token_);
    EXPECT_EQ(r.status, 200) << path << " " << r.raw;
    return r.body;
  };

  // All time: 2,200 + 1,850 over two sales; the average rounds to the kobo.
  json all = get("/summary")["data"];
  EXPECT_EQ(all["totalPurchases"], 2);
  EXPECT_EQ(all["totalSpent"], 4050);
  EXPECT_EQ(all["avgOrderValue"], 2025);
  EXPECT_EQ(all["lastPurchaseDate"], second["createdAt"]);

  json top = get("/top-products?limit=5");
  ASSERT_TRUE(top.is_array());
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0], (json{{"itemId", rice},
                          {"name", "Rice"},
                          {"totalQuantity", 5.5},
                          {"salesCount", 2},
                          {"totalAmountSpent", 2750}}));
  EXPECT_EQ(top[1]["name"], "Oil");
  EXPECT_EQ(top[2]["totalQuantity"], 0.25);

  json first_day = get("/summary?startDate=" + day1 + "&endDate=" + day1)["data"];
  EXPECT_EQ(first_day["totalPurchases"], 1);
  EXPECT_EQ(first_day["totalSpent"], 2200);
  json later = get("/top-products?startDate=" + day3 + "&endDate=" + day3);
  ASSERT_EQ(later.size(), 2u);
  EXPECT_EQ(later[0]["totalQuantity"], 3.5);

  json page = get("/sales?page=1&limit=1");
  EXPECT_EQ(page["meta"], (json{{"total", 2}, {"page", 1}, {"lastPage", 2}, {"limit", 1}}));
  EXPECT_EQ(page["data"][0]["_id"], second["_id"]);
  json none = get("/summary?startDate=2001-01-01&endDate=2001-01-31")["data"];
  EXPECT_EQ(none["totalPurchases"], 0);
  EXPECT_EQ(none["avgOrderValue"], 0);
  EXPECT_TRUE(none["lastPurchaseDate"].is_null());
  EXPECT_EQ(api_->get("/api/v1/customers/" + id + "/summary?startDate=2024-13-01", token_).status,
            400);
}

}  // namespace
}  // namespace mv::test
