// What a sale may carry, against a real service and database: only packages
// the item sells, amounts within the limits, discounts no larger than what
// they come off, split payments that add up, history figures that survive any
// stored amount, and staff tied to a branch kept to that branch's stock and
// sales.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "domain/money.h"
#include "test_support.h"

namespace mv::test {
namespace {

// Sends sales to a running service and checks the status, the message, the number of sales stored
// and the stock left, so that a refusal is also shown to have written nothing. SetUp registers a
// business and keeps its owner's token; make_item, line and sale build on that, while stock and
// sales_stored read the result back as the owner. Several tests walk a table of cases with
// expected statuses and afterwards compare the stored figures with what the accepted cases add up
// to. One test needs no service and calls the naira to kobo conversion directly.
class SaleLimits : public ServiceTest {
 protected:
  // The base SetUp goes first, because registering the business already sends requests to the
  // service.
  void SetUp() override {
    ServiceTest::SetUp();
    biz_ = register_business("limits");
    token_ = biz_.owner.access;
  }

  // Cartons of 12 at 12,000 and loose pieces at 1,000; no roll, no pack.
  std::string make_item(const std::string& name, const std::string& branch = "") {
    // 125 pieces are 10 cartons of 12 plus 5 loose ones, so the three figures agree. An empty
    // branch stands for the business's first one.
    Reply r = api_->post("/api/v1/inventory",
                         {{"name", name},
                          {"branchId", branch.empty() ? biz_.first_branch_id : branch},
                          {"category", "Grains"},
                          {"totalQuantity", 125},
                          {"quantityInCarton", 10},
                          {"itemsPerCarton", 12},
                          {"piecesPerCarton", 12},
                          {"sellingPricePerCarton", 12000},
                          {"quantityInPiece", 5},
                          {"sellingPricePerPiece", 1000}},
                         token_);
    EXPECT_EQ(r.status, 201) << r.raw;
    return r.body["data"].value("_id", "");
  }

  std::string make_branch(const std::string& name) {
    Reply r = api_->post("/api/v1/branches", {{"branchName", name}, {"location", "Aba"}}, token_);
    EXPECT_EQ(r.status, 201) << r.raw;
    return r.body["data"].value("_id", "");
  }

  // The price is for one package and the discount for the whole line, both in naira: two pieces at
  // 1,000 with a discount of 400 come to 1,600. Quantity is a double because packages may be sold
  // in quarters.
  static json line(const std::string& item_id, double quantity, const std::string& package,
                   double price, double discount = 0) {
    return {{"itemId", item_id},
            {"quantity", quantity},
            {"packageType", package},
            {"sellingPrice", price},
            {"discount", discount}};
  }

  // Taken by value: a braced single line must become a list of one, not the line itself.
  // NOLINTNEXTLINE(performance-unnecessary-value-param): the copy is that conversion.
  json sale(json lines, json extra = json::object()) {
    // Always books to the first branch; a test that needs another one calls cash_sale itself. The
    // extra fields make it a partial, split or named customer's sale.
    return cash_sale(biz_.first_branch_id, lines, extra);
  }

  json stock(const std::string& id) {
    Reply r = api_->get("/api/v1/inventory/" + id + "/details", token_);
    EXPECT_EQ(r.status, 200) << r.raw;
    return r.body["data"]["totalQuantity"];
  }

  // Takes the total from meta instead of counting the rows listed. The default of -1 makes a reply
  // without a total fail even where 0 sales are expected.
  int64_t sales_stored() {
    Reply r = api_->get("/api/v1/sales", token_);
    EXPECT_EQ(r.status, 200) << r.raw;
    return r.body["meta"].value("total", int64_t{-1});
  }

  Registered biz_;
  std::string token_;
};

// The one message of a refusal, however the service shaped it.
std::string message_of(const Reply& r) {
  if (r.body.contains("message") && r.body["message"].is_string()) return r.body["message"];
  return r.raw;
}

// Amounts arrive as JSON numbers written with two decimals. Every such number,
// however large, reads as its exact kobo; the same number half a kobo off is
// refused, not rounded into a price nobody typed.
TEST(SaleAmounts, TwoDecimalNairaReadExactlyAndHalfKoboIsRefusedAtEverySize) {
  // A fixed seed gives the same amounts on each run, so a failure can be repeated. The shift drops
  // the 11 low bits, the weakest of such a generator, and leaves 53 bits, up to about 9.0e15 and
  // so well above the largest amount.
  uint64_t seed = 0x9E3779B97F4A7C15ULL;
  auto next = [&seed] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return seed >> 11;
  };
  // Kobo counts up to ₦900,000,000,000 (the largest amount read), each
  // magnitude sampled evenly.
  const int64_t largest = int64_t{90000000000000};
  // The bound is ten times the largest amount so that a last round is cut down to it: top runs
  // 100, 1,000 and on to 10^14, where min() gives 9 × 10^13. Stopping at the largest amount itself
  // would leave everything above 10^13 kobo untested.
  for (int64_t top = 100; top <= largest * 10; top *= 10) {
    for (int i = 0; i < 2000; ++i) {
      auto kobo = static_cast<int64_t>(next() % static_cast<uint64_t>(std::min(top, largest)));
      char text[64];
      // The two-digit format keeps the zero of small kobo parts: 1205 prints as 12.05, while 12.5
      // would read as 1250.
      std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(kobo / 100),
                    static_cast<long long>(kobo % 100));
      auto read = domain::kobo_from_naira(std::strtod(text, nullptr));
      ASSERT_TRUE(read) << text;
      ASSERT_EQ(read->value, kobo) << text;
      // The extra 5 adds half a kobo: 1205 becomes 12.055, or 1205.5 kobo. Even near
      // ₦900,000,000,000 neighbouring doubles lie only about 0.00012 apart, far less than the
      // 0.005 added, so the half kobo survives strtod and can be told from rounding noise.
      std::snprintf(text, sizeof text, "%lld.%02lld5", static_cast<long long>(kobo / 100),
                    static_cast<long long>(kobo % 100));
      ASSERT_FALSE(domain::kobo_from_naira(std::strtod(text, nullptr))) << text;
    }
  }
}

TEST_F(SaleLimits, ALineInAPackageTheItemDoesNotSellIsRefusedNamingItemAndPackage) {
  std::string rice = make_item("Rice");
  Reply carton_only = api_->post("/api/v1/inventory",
                                 {{"name", "Oil"},
                                  {"branchId", biz_.first_branch_id},
                                  {"totalQuantity", 24},
                                  {"quantityInCarton", 2},
                                  {"itemsPerCarton", 12},
                                  {"sellingPricePerCarton", 30000}},
                                 token_);
  ASSERT_EQ(carton_only.status, 201) << carton_only.raw;
  std::string oil = carton_only.body["data"]["_id"];
  Session seller = add_staff(biz_, "seller@limits.ng", "SHOP_ATTENDANT", {{"create_sales", true}});

  struct Case {
    const char* what;
    const Session& who;
    json line;
    const char* item;
    const char* package;
  };
  const std::vector<Case> cases = {
      // The missing pack lists 0, so a price of 0 "matches" it.
      {"ten free packs", seller, line(rice, 10, "pack", 0), "Rice", "pack"},
      {"a roll at 0", seller, line(rice, 1, "roll", 0), "Rice", "roll"},
      {"loose pieces of a carton-only item", seller, line(oil, 3, "piece", 0), "Oil", "piece"},
      {"the owner pricing a pack himself", biz_.owner, line(rice, 2, "pack", 500), "Rice", "pack"},
  };
  for (const auto& c : cases) {
    Reply r = api_->post("/api/v1/sales", sale({c.line}), c.who.access);
    EXPECT_EQ(r.status, 400) << c.what << " " << r.raw;
    std::string m = message_of(r);
    EXPECT_NE(m.find(c.item), std::string::npos) << c.what << " " << m;
    EXPECT_NE(m.find(c.package), std::string::npos) << c.what << " " << m;
  }
  // Nothing may be half done: after four refusals no sale is stored and both items keep their
  // opening stock.
  EXPECT_EQ(sales_stored(), 0);
  EXPECT_EQ(stock(rice), 125);
  EXPECT_EQ(stock(oil), 24);

  // The same seller sells a carton of the same rice at its listed price, which shows that the
  // refusals above were about the package and not about the seller's rights.
  Reply listed = api_->post("/api/v1/sales", sale({line(rice, 1, "carton", 12000)}), seller.access);
  EXPECT_EQ(listed.status, 201) << listed.raw;
}

TEST_F(SaleLimits, HugeSalesAreRefusedAndTheHistoryKeepsAnswering) {
  std::string rice = make_item("Rice");
  // 500 lines of a million cartons at ₦100,000,000: stored twice, these once
  // overflowed every total the history adds up.
  json huge = json::array();
  // Each line is 10^14 naira, so 500 lines are 5 × 10^16 naira or 5 × 10^18 kobo. One such sale
  // still fits in 64 bits (about 9.22 × 10^18), two do not, which is why it is sent twice.
  for (int i = 0; i < 500; ++i) huge.push_back(line(rice, 1000000, "carton", 100000000));
  for (int i = 0; i < 2; ++i) {
    Reply r = api_->post("/api/v1/sales", sale(huge), token_);
    EXPECT_EQ(r.status, 400) << r.raw.substr(0, 300);
    EXPECT_NE(message_of(r).find("at most"), std::string::npos) << message_of(r);
  }

  struct Case {
    const char* what;
    json body;
    int status;
  };
  // 60 and 50 packages at ₦100,000,000 are 6 and 5 billion, each within the line limit but 11
  // billion together. 1,000,000.25 is a valid quarter step, so the package count is what refuses
  // it, while 1.1 is not a quarter step at all. The two accepted sales take far more than the 125
  // pieces in stock, so the test also expects that short stock does not stop a sale.
  const std::vector<Case> cases = {
      {"a line of exactly ₦10,000,000,000", sale({line(rice, 100, "carton", 100000000)}), 201},
      {"a line a kobo beyond it", sale({line(rice, 100, "carton", 100000000.01)}), 400},
      {"two lines that pass alone but not together",
       sale({line(rice, 60, "carton", 100000000), line(rice, 50, "piece", 100000000)}), 400},
      {"a unit price beyond ₦100,000,000", sale({line(rice, 1, "carton", 100000000.01)}), 400},
      {"a negative price", sale({line(rice, 1, "carton", -12000)}), 400},
      {"a price with a fraction of a kobo", sale({line(rice, 1, "carton", 12000.005)}), 400},
      {"no quantity", sale({line(rice, 0, "carton", 12000)}), 400},
      {"a negative quantity", sale({line(rice, -1, "carton", 12000)}), 400},
      {"a quantity off the quarter steps", sale({line(rice, 1.1, "carton", 12000)}), 400},
      {"more than a million packages", sale({line(rice, 1000000.25, "piece", 1)}), 400},
      {"a million packages", sale({line(rice, 1000000, "piece", 1000)}), 201},
      {"a part payment beyond any sale",
       sale({line(rice, 1, "carton", 12000)}, {{"paymentMethod", "partial"},
                                               {"customerName", "Ada"},
                                               {"customerPhone", "0803"},
                                               {"amountPaid", 10000000000.01}}),
       400},
  };
  int64_t stored = 0;
  for (const auto& c : cases) {
    Reply r = api_->post("/api/v1/sales", c.body, token_);
    EXPECT_EQ(r.status, c.status) << c.what << " " << r.raw.substr(0, 300);
    stored += r.status == 201;
  }
  Reply history = api_->get("/api/v1/sales", token_);
  ASSERT_EQ(history.status, 200) << history.raw.substr(0, 300);
  EXPECT_EQ(history.body["meta"]["total"], stored);
  // The two accepted sales: 100 cartons at ₦100,000,000 and a million pieces at ₦1,000. A refused
  // sale that left a trace would raise this sum.
  EXPECT_EQ(history.body["todayRevenue"], 10000000000.0 + 1000000000.0);
}

TEST_F(SaleLimits, HistoryFiguresSurviveStoredAmountsBeyondSixtyFourBits) {
  std::string rice = make_item("Rice");
  json customer =
      api_->post("/api/v1/customers", {{"name", "Ada Obi"}, {"phone", "0803"}}, token_).body;
  std::string customer_id = customer["data"].value("_id", "");
  ASSERT_FALSE(customer_id.empty()) << customer.dump();
  // Three sales are the fewest that work here: 4 × 10^18 kobo fits in 64 bits, and so do two at 8
  // × 10^18, but three come to 1.2 × 10^19.
  for (int i = 0; i < 3; ++i) {
    Reply r =
        api_->post("/api/v1/sales",
                   sale({line(rice, 1, "piece", 1000)}, {{"customerId", customer_id}}), token_);
    ASSERT_EQ(r.status, 201) << r.raw;
  }
  // Written behind the service's back, as an older release or a repaired file
  // might have left them: three totals whose sum passes 64 bits of kobo, and
  // lines whose price × quantity SQLite can only hold as a real number.
  sql("UPDATE sales SET subtotal_kobo = 4000000000000000000, "
      "total_kobo = 4000000000000000000, amount_paid_kobo = 4000000000000000000");
  // 4 times 4 × 10^18 is 1.6 × 10^19, past 64 bits within a single line, so this product is too
  // large before anything is added up.
  sql("UPDATE sale_lines SET quantity_q = 4, selling_kobo = 4000000000000000000");
  // Clamped to the largest amount 64 bits of kobo hold, instead of failing.
  const double most = 92233720368547758.07;
  Reply history = api_->get("/api/v1/sales", token_);
  ASSERT_EQ(history.status, 200) << history.raw.substr(0, 300);
  // The limit is 2^63 - 1 kobo written in naira. Doubles of this size lie 16 apart, so its last
  // digits cannot be held, and the comparison allows for a few such steps.
  EXPECT_DOUBLE_EQ(history.body["todayRevenue"].get<double>(), most);
  EXPECT_DOUBLE_EQ(history.body["todayCashRevenue"].get<double>(), most);
  EXPECT_EQ(history.body["meta"]["total"], 3);

  Reply summary = api_->get("/api/v1/customers/" + customer_id + "/summary", token_);
  ASSERT_EQ(summary.status, 200) << summary.raw;
  EXPECT_DOUBLE_EQ(summary.body["data"]["totalSpent"].get<double>(), most);
  EXPECT_EQ(summary.body["data"]["totalPurchases"], 3);
  // The average comes from the clamped total, about 3.07 × 10^16, and not from the 4 × 10^16 naira
  // stored for each sale. The margin covers rounding at this size.
  EXPECT_NEAR(summary.body["data"]["avgOrderValue"].get<double>(), most / 3, 1e3);

  Reply top = api_->get("/api/v1/customers/" + customer_id + "/top-products", token_);
  ASSERT_EQ(top.status, 200) << top.raw;
  ASSERT_EQ(top.body.size(), 1u) << top.raw;
  EXPECT_DOUBLE_EQ(top.body[0]["totalAmountSpent"].get<double>(), most);
}

TEST_F(SaleLimits, DiscountsMayTakeALineOrTheSaleToNothingButNotBelow) {
  std::string rice = make_item("Rice");
  // Line discounts come off first and the order discount off what is left: 2 × 1,000 less 400
  // leaves 1,600, so a globalDiscount of 1,600 reaches 0 and 1,600.01 is refused. In the last case
  // 2,000 less 100.10 and 99.90 leaves 1,800. Refused rows carry a total of 0 that is not read.
  struct Case {
    const char* what;
    json body;
    int status;
    double total;  // of a stored sale
  };
  // The lines below come to 2,000 (two pieces at 1,000) unless they say otherwise.
  const std::vector<Case> cases = {
      {"a line discount of the whole line", sale({line(rice, 2, "piece", 1000, 2000)}), 201, 0},
      {"a line discount a kobo beyond its line", sale({line(rice, 2, "piece", 1000, 2000.01)}), 400,
       0},
      {"₦5,000 off a ₦1,000 line", sale({line(rice, 1, "piece", 1000, 5000)}), 400, 0},
      {"a line discount larger than its own line, though not than the sale",
       sale({line(rice, 1, "piece", 1000, 1500), line(rice, 1, "carton", 12000)}), 400, 0},
      {"an order discount of what is left after line discounts",
       sale({line(rice, 2, "piece", 1000, 400)}, {{"globalDiscount", 1600}}), 201, 0},
      {"an order discount a kobo beyond that",
       sale({line(rice, 2, "piece", 1000, 400)}, {{"globalDiscount", 1600.01}}), 400, 0},
      {"an order discount beyond the subtotal",
       sale({line(rice, 2, "piece", 1000)}, {{"globalDiscount", 5000}}), 400, 0},
      {"both discounts, something left to pay",
       sale({line(rice, 2, "piece", 1000, 100.10)}, {{"globalDiscount", 99.90}}), 201, 1800},
  };
  int64_t stored = 0;
  int pieces = 0;
  for (const auto& c : cases) {
    Reply r = api_->post("/api/v1/sales", c.body, token_);
    EXPECT_EQ(r.status, c.status) << c.what << " " << r.raw;
    if (r.status == 400) {
      EXPECT_NE(message_of(r).find("discount"), std::string::npos) << c.what << " " << r.raw;
    }
    if (r.status == 201) {
      ++stored;
      // Holds only because every accepted case sells two pieces; an accepted case with another
      // quantity would need its own count. Three are accepted, so the stock ends at 119.
      pieces += 2;
      EXPECT_EQ(r.body["data"]["totalAmount"], c.total) << c.what;
    }
  }
  EXPECT_EQ(sales_stored(), stored);
  EXPECT_EQ(stock(rice), 125 - pieces);
}

TEST_F(SaleLimits, SplitPaymentsAddUpInWholeNairaWithNoPartBeyondTheTotal) {
  std::string rice = make_item("Rice");
  // The expected statuses fit rounding to the nearest naira: 999.50 counts as 1,000 and 999.49 as
  // 999, and a bank part of 1,000.40 is not beyond the total. Adding up is not enough by itself:
  // 1,500 and -500 make 1,000 but are refused, and so is the text "1000" in place of a number.
  struct Case {
    const char* what;
    json split;
    int status;
  };
  // Every sale below totals 1,000.
  const std::vector<Case> cases = {
      // The checkout compares whole naira; a sale it let through is taken.
      {"51 kobo and 999 naira", {{"cash", 0.51}, {"bank", 999}}, 201},
      {"all by bank, 40 kobo over", {{"cash", 0}, {"bank", 1000.40}}, 201},
      {"exactly", {{"cash", 250.25}, {"bank", 749.75}}, 201},
      {"49 kobo short", {{"cash", 500}, {"bank", 499.50}}, 201},
      {"51 kobo short", {{"cash", 500}, {"bank", 499.49}}, 400},
      {"a negative part", {{"cash", 1500}, {"bank", -500}}, 400},
      {"one part beyond the total", {{"cash", 1500}, {"bank", 0}}, 400},
      {"both parts beyond the total", {{"cash", 1600}, {"bank", 1600}}, 400},
      {"a part that is not a number", {{"cash", "1000"}, {"bank", 0}}, 400},
  };
  int64_t stored = 0;
  for (const auto& c : cases) {
    Reply r = api_->post(
        "/api/v1/sales",
        sale({line(rice, 1, "piece", 1000)},
             {{"paymentMethod", "bank"}, {"isSplitPayment", true}, {"splitPayment", c.split}}),
        token_);
    EXPECT_EQ(r.status, c.status) << c.what << " " << r.raw;
    stored += r.status == 201;
  }
  EXPECT_EQ(sales_stored(), stored);
}

TEST_F(SaleLimits, StaffTiedToABranchSellAndSeeOnlyThatBranch) {
  const std::string home = biz_.first_branch_id;
  const std::string yard = make_branch("Yard");
  std::string rice = make_item("Rice");
  std::string beans = make_item("Beans", yard);
  // Both attendants get the same rights; only the home branch passed for the first one differs, so
  // a difference between their answers comes from the tie and not from a permission.
  json rights = {
      {"create_sales", true},     {"view_sales_history", true},      {"view_inventory", true},
      {"manage_inventory", true}, {"create_update_inventory", true}, {"view_customers", true}};
  Session tied = add_staff(biz_, "tied@limits.ng", "SHOP_ATTENDANT", rights, home);
  Session roaming = add_staff(biz_, "roaming@limits.ng", "SHOP_ATTENDANT", rights);

  // One sale in each branch to the same customer, made by the owner; the
  // yard's is owed.
  Reply customer = api_->post("/api/v1/customers", {{"name", "Ada"}, {"phone", "0803"}}, token_);
  ASSERT_EQ(customer.status, 201) << customer.raw;
  const std::string ada = customer.body["data"]["_id"];
  Reply home_sale = api_->post("/api/v1/sales",
                               sale({line(rice, 1, "piece", 1000)}, {{"customerId", ada}}), token_);
  ASSERT_EQ(home_sale.status, 201) << home_sale.raw;
  Reply yard_sale = api_->post("/api/v1/sales",
                               cash_sale(yard, json::array({line(beans, 2, "piece", 1000)}),
                                         {{"customerId", ada}, {"paymentMethod", "debt"}}),
                               token_);
  ASSERT_EQ(yard_sale.status, 201) << yard_sale.raw;
  const std::string yard_sale_id = yard_sale.body["data"]["_id"];
  const std::string yard_debt_id = yard_sale.body["data"]["debtId"]["_id"];

  // Selling: a tied attendant sells the home branch's items in the home branch only.
  struct Sell {
    const char* what;
    json body;
    int tied_status;
  };
  const std::vector<Sell> sells = {
      {"another branch's item in the home branch", sale({line(beans, 1, "piece", 1000)}), 403},
      {"a home item booked to another branch",
       cash_sale(yard, json::array({line(rice, 1, "piece", 1000)})), 403},
      {"a home item and another branch's item",
       sale({line(rice, 1, "piece", 1000), line(beans, 1, "piece", 1000)}), 403},
      {"a home item in the home branch", sale({line(rice, 1, "piece", 1000)}), 201},
  };
  for (const auto& s : sells) {
    Reply r = api_->post("/api/v1/sales", s.body, tied.access);
    EXPECT_EQ(r.status, s.tied_status) << s.what << " " << r.raw;
    if (r.status == 403) {
      EXPECT_NE(message_of(r).find("branch"), std::string::npos) << r.raw;
    }
  }
  EXPECT_EQ(stock(beans), 123);  // only the owner's sale took beans
  // One piece went in the owner's sale to Ada and one in the single accepted sale above. The mixed
  // sale was refused whole, so its rice line took nothing.
  EXPECT_EQ(stock(rice), 123);

  // Reading and changing: the tied attendant is refused everything of the
  // yard; an attendant of every branch reaches it.
  struct Route {
    const char* method;
    std::string path;
    json body;
  };
  // Two rows reach the yard from the other side, by moving rice into it and by creating Salt
  // there. The delete comes last, so the other rows have beans to act on even if it were let
  // through.
  const std::vector<Route> yard_routes = {
      {"GET", "/api/v1/sales?branchId=" + yard, nullptr},
      {"GET", "/api/v1/sales/" + yard_sale_id, nullptr},
      {"GET", "/api/v1/debts/" + yard_debt_id, nullptr},
      {"GET", "/api/v1/inventory?branchId=" + yard, nullptr},
      {"GET", "/api/v1/inventory/" + beans + "/details", nullptr},
      {"GET", "/api/v1/inventory/" + beans + "/history", nullptr},
      {"PATCH", "/api/v1/inventory/" + beans, {{"name", "Brown beans"}}},
      {"POST",
       "/api/v1/inventory/" + beans + "/adjust-stock",
       {{"adjustmentType", "decrease"}, {"quantity", 5}, {"reason", "Count"}}},
      {"POST", "/api/v1/inventory/" + beans + "/barcode/generate", json::object()},
      {"PATCH", "/api/v1/inventory/" + rice, {{"branchId", yard}}},
      {"POST", "/api/v1/inventory", {{"name", "Salt"}, {"branchId", yard}, {"totalQuantity", 1}}},
      {"DELETE", "/api/v1/inventory/" + beans, nullptr},
  };
  for (const auto& route : yard_routes) {
    std::optional<json> body;
    if (!route.body.is_null()) body = route.body;
    Reply r = api_->send(route.method, route.path, body, tied.access);
    EXPECT_EQ(r.status, 403) << "tied " << route.method << " " << route.path << " " << r.raw;
  }
  // Looks at the stored data and not just at the replies: the stock adjustment, had it been
  // applied, would have left 118.
  EXPECT_EQ(stock(beans), 123);
  Reply rice_now = api_->get("/api/v1/inventory/" + rice + "/details", token_);
  EXPECT_EQ(rice_now.body["data"]["branchId"]["_id"], home);

  // Lists without a branch show the home branch alone, figures included.
  Reply tied_sales = api_->get("/api/v1/sales", tied.access);
  ASSERT_EQ(tied_sales.status, 200) << tied_sales.raw;
  // The owner's home sale and the attendant's own, ₦1,000 each; the yard's ₦2,000 must be missing
  // from the count and from todayRevenue.
  EXPECT_EQ(tied_sales.body["meta"]["total"], 2);
  for (const auto& s : tied_sales.body["data"]) EXPECT_EQ(s["branchId"]["_id"], home);
  EXPECT_EQ(tied_sales.body["todayRevenue"], 2000);
  Reply tied_stock = api_->get("/api/v1/inventory", tied.access);
  ASSERT_EQ(tied_stock.status, 200) << tied_stock.raw;
  ASSERT_EQ(tied_stock.body["data"].size(), 1u) << tied_stock.raw;
  EXPECT_EQ(tied_stock.body["data"][0]["name"], "Rice");
  Reply tied_lookup = api_->get("/api/v1/sales?branchId=" + home, tied.access);
  EXPECT_EQ(tied_lookup.status, 200) << tied_lookup.raw;
  // The customer's record shows what they bought in the home branch.
  Reply tied_summary = api_->get("/api/v1/customers/" + ada + "/summary", tied.access);
  ASSERT_EQ(tied_summary.status, 200) << tied_summary.raw;
  // The attendant's own sale named no customer, so of Ada's two purchases just the ₦1,000 one in
  // the home branch counts.
  EXPECT_EQ(tied_summary.body["data"]["totalPurchases"], 1);
  EXPECT_EQ(tied_summary.body["data"]["totalSpent"], 1000);
  Reply tied_purchases = api_->get("/api/v1/customers/" + ada + "/sales", tied.access);
  ASSERT_EQ(tied_purchases.status, 200) << tied_purchases.raw;
  EXPECT_EQ(tied_purchases.body["meta"]["total"], 1);

  // The attendant of every branch and the owner see the yard.
  for (const Session* s : {&roaming, &biz_.owner}) {
    Reply all = api_->get("/api/v1/sales", s->access);
    ASSERT_EQ(all.status, 200) << all.raw;
    EXPECT_EQ(all.body["meta"]["total"], 3);
    // 1,000 from each home sale and 2,000 from the yard, which counts in full although it is still
    // owed.
    EXPECT_EQ(all.body["todayRevenue"], 4000);
    EXPECT_EQ(api_->get("/api/v1/sales/" + yard_sale_id, s->access).status, 200);
    EXPECT_EQ(api_->get("/api/v1/inventory/" + beans + "/details", s->access).status, 200);
    EXPECT_EQ(api_->get("/api/v1/debts/" + yard_debt_id, s->access).status, 200);
    Reply summary = api_->get("/api/v1/customers/" + ada + "/summary", s->access);
    EXPECT_EQ(summary.body["data"]["totalPurchases"], 2) << summary.raw;
  }
  // Yard beans sold in the home branch, refused to the tied attendant, are accepted from one
  // without a tie. This stands after the loop because a fourth sale would change the totals
  // checked there.
  Reply roaming_sells =
      api_->post("/api/v1/sales", sale({line(beans, 1, "piece", 1000)}), roaming.access);
  EXPECT_EQ(roaming_sells.status, 201) << roaming_sells.raw;
}

}  // namespace
}  // namespace mv::test
