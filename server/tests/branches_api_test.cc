// The branch page's service side: a branch that still holds stock, staff or
// sales cannot be deleted, and its metrics agree to the kobo with the sales
// made in it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "test_support.h"

namespace mv::test {
namespace {

// Every test starts with a newly registered business, and the helpers send their requests with its
// owner's token, kept in t_. They check with EXPECT rather than ASSERT because a googletest ASSERT
// can only be used in a function returning void, so a refused request is recorded but does not end
// the test there.
class BranchesApi : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    biz_ = register_business("branchpage");
    t_ = biz_.owner.access;
  }
  std::string add_branch(const std::string& name) {
    Reply r = api_->post("/api/v1/branches", {{"branchName", name}, {"location", "Yaba"}}, t_);
    EXPECT_EQ(r.status, 201) << r.raw;
    return r.body["data"].value("_id", "");
  }
  // Each item starts with 100 pieces, more than the tests sell. Prices are in main units, so a
  // cost of 310 here is the 31000 kobo used in the metrics test.
  std::string add_item(const std::string& branch, const std::string& name, int price, int cost) {
    Reply r = api_->post("/api/v1/inventory",
                         {{"name", name},
                          {"branchId", branch},
                          {"totalQuantity", 100},
                          {"sellingPricePerPiece", price},
                          {"buyingPricePerPiece", cost}},
                         t_);
    EXPECT_EQ(r.status, 201) << r.raw;
    return r.body["data"].value("_id", "");
  }
  // Records a cash sale of a single line. The price is sent with the line and may differ from the
  // item's listed one, while global_discount applies to the sale as a whole rather than to the
  // line.
  json sell(const std::string& branch, const std::string& item, double qty, double price,
            double discount, double global_discount = 0) {
    json lines = json::array({{{"itemId", item},
                               {"quantity", qty},
                               {"packageType", "piece"},
                               {"sellingPrice", price},
                               {"discount", discount}}});
    Reply r = api_->post("/api/v1/sales",
                         cash_sale(branch, lines, {{"globalDiscount", global_discount}}), t_);
    EXPECT_EQ(r.status, 201) << r.raw;
    return r.body["data"];
  }
  json metrics(const std::string& branch) {
    Reply r = api_->get("/api/v1/branches/" + branch + "/metrics", t_);
    EXPECT_EQ(r.status, 200) << r.raw;
    return r.body["data"];
  }
  Registered biz_;
  std::string t_;
};

TEST_F(BranchesApi, ABranchThatStillHoldsSomethingIsNotDeletedAndSaysWhat) {
  std::string stocked = add_branch("Stocked");
  std::string item = add_item(stocked, "Peak Milk", 400, 300);
  // This branch must end up with a sale but no stock. If its item were still there, the refusal
  // could come from the stock and the sales rule would go untested.
  std::string traded = add_branch("Traded");
  std::string sold = add_item(traded, "Indomie", 250, 200);
  sell(traded, sold, 1, 250, 0);
  // The item goes, the sale stays.
  ASSERT_EQ(api_->del("/api/v1/inventory/" + sold, t_).status, 200);
  std::string empty = add_branch("Empty");

  // `says` is only a fragment of the expected message, so the wording around it may change without
  // breaking the row.
  struct Case {
    std::string branch;
    int status;
    std::string says;
  };
  for (const Case& c : std::vector<Case>{{stocked, 409, "Items are still kept in this branch"},
                                         {traded, 409, "sales on record"},
                                         {empty, 200, "Branch deleted."}}) {
    Reply r = api_->del("/api/v1/branches/" + c.branch, t_);
    EXPECT_EQ(r.status, c.status) << r.raw;
    EXPECT_NE(r.body.value("message", "").find(c.says), std::string::npos) << r.raw;
  }
  // The refused ones are untouched, and their stock still points at them.
  EXPECT_EQ(api_->get("/api/v1/branches/" + stocked, t_).status, 200);
  EXPECT_EQ(api_->get("/api/v1/branches/" + traded, t_).status, 200);
  Reply details = api_->get("/api/v1/inventory/" + item + "/details", t_);
  ASSERT_EQ(details.status, 200) << details.raw;
  EXPECT_NE(details.raw.find(stocked), std::string::npos) << details.raw;
  EXPECT_EQ(api_->get("/api/v1/branches/" + empty, t_).status, 404);
}

// Works out revenue and profit a second time from the listed sales and compares them with the
// metrics. Fractional quantities and prices make rounding matter.
TEST_F(BranchesApi, MetricsAgreeWithTheBranchesOwnSalesToTheKobo) {
  std::string ikeja = add_branch("Ikeja");
  std::string milk = add_item(ikeja, "Peak Milk", 433, 310);  // odd prices, quarter quantities
  std::string rice = add_item(ikeja, "Rice 1kg", 1250, 1100);
  std::string elsewhere = add_item(biz_.first_branch_id, "Sugar", 900, 700);
  sell(ikeja, milk, 2.25, 433.33, 0.5);
  sell(ikeja, rice, 3, 1250, 0, 10.01);
  sell(ikeja, milk, 1, 433, 0);
  sell(ikeja, rice, 0.75, 1250.5, 1.25);
  sell(ikeja, milk, 4, 430, 0);
  sell(ikeja, rice, 1, 1250, 0);
  sell(biz_.first_branch_id, elsewhere, 5, 900, 0);  // another branch: not counted
  add_staff(biz_, "till@branchpage.test", "SHOP_ATTENDANT", json::object(), ikeja);

  // The same figures taken from the branch's sales as listed.
  Reply list = api_->get("/api/v1/sales?branchId=" + ikeja + "&limit=100", t_);
  ASSERT_EQ(list.status, 200) << list.raw;
  // Sums are kept as whole kobo so that adding up many sales brings in no floating-point drift.
  int64_t revenue_kobo = 0;
  int64_t profit_kobo = 0;
  std::map<std::string, double> qty;
  // Buying prices in kobo: 310 becomes 31000 and 1100 becomes 110000. The lookup uses at(), so an
  // item from another branch in the listing throws instead of counting as free.
  const std::map<std::string, double> cost_kobo = {{milk, 31000}, {rice, 110000}};
  // Rounds instead of truncating, since an amount times 100 can land just below the whole number
  // it stands for.
  auto kobo = [](const json& v) { return std::llround(v.get<double>() * 100); };
  for (const auto& s : list.body["data"]) {
    revenue_kobo += kobo(s["totalAmount"]);
    // The sale-wide discount comes off profit once per sale, before the lines are added: 10.01
    // starts that sale at -1001.
    int64_t profit = -kobo(s["globalDiscount"]);
    for (const auto& l : s["items"]) {
      double q = l["quantity"].get<double>();
      qty[l.value("itemId", "")] += q;
      // Cost is rounded to the kobo line by line, not on the grand total. For 2.25 milk it is 2.25
      // * 31000 = 69750.
      profit += kobo(l["total"]) - std::llround(q * cost_kobo.at(l.value("itemId", "")));
    }
    profit_kobo += profit;
  }
  // Six proves that the sale in the other branch was left out, and makes the five indexed reads of
  // the list below valid.
  ASSERT_EQ(list.body["data"].size(), 6U);

  json m = metrics(ikeja);
  EXPECT_EQ(kobo(m["summary"]["totalRevenue"]), revenue_kobo);
  EXPECT_EQ(kobo(m["summary"]["totalProfit"]), profit_kobo);
  EXPECT_EQ(m["summary"].value("totalSales", 0), 6);
  EXPECT_EQ(m["summary"].value("staffCount", 0), 1);
  ASSERT_EQ(m["weeklySales"].size(), 7U);
  // All six sales were made during the test, so they fall in the last of the seven entries.
  EXPECT_EQ(m["weeklySales"][6].value("count", 0), 6);
  EXPECT_EQ(kobo(m["weeklySales"][6]["revenue"]), revenue_kobo);
  ASSERT_EQ(m["topItems"].size(), 2U);
  // Here _id carries the item's name, not its id. Milk leads with 2.25 + 1 + 4 = 7.25 against rice
  // with 3 + 0.75 + 1 = 4.75.
  EXPECT_EQ(m["topItems"][0].value("_id", ""), "Peak Milk");
  EXPECT_DOUBLE_EQ(m["topItems"][0]["totalQty"].get<double>(), qty[milk]);
  EXPECT_DOUBLE_EQ(m["topItems"][1]["totalQty"].get<double>(), qty[rice]);
  ASSERT_EQ(m["recentSales"].size(), 5U);
  // The recent sales must be the first five of the listing, in the same order.
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(m["recentSales"][i].value("_id", ""), list.body["data"][i].value("_id", ""));
  }
  // A branch with nothing yet: zeros and empty lists, seven days all the same.
  json quiet = metrics(add_branch("Quiet"));
  // The fallback is -1 so that a missing totalSales fails instead of passing as zero.
  EXPECT_EQ(quiet["summary"].value("totalSales", -1), 0);
  EXPECT_TRUE(quiet["topItems"].empty());
  EXPECT_TRUE(quiet["recentSales"].empty());
}

TEST_F(BranchesApi, MetricsAreForOwnersOfThatBusinessOnly) {
  Registered other = register_business("branchother");
  // Even with both viewing rights granted, an attendant gets 403. An owner of another business
  // gets 404, the same status as for a branch that does not exist.
  Session clerk = add_staff(biz_, "c@branchpage.test", "SHOP_ATTENDANT",
                            {{"view_reports", true}, {"view_analytics", true}});
  const std::string path = "/api/v1/branches/" + biz_.first_branch_id + "/metrics";
  EXPECT_EQ(api_->get(path, clerk.access).status, 403);
  EXPECT_EQ(api_->get(path, other.owner.access).status, 404);
  EXPECT_EQ(api_->del("/api/v1/branches/" + biz_.first_branch_id, other.owner.access).status, 404);
  EXPECT_EQ(api_->get("/api/v1/branches/nosuchbranch/metrics", t_).status, 404);
}

}  // namespace
}  // namespace mv::test
