// The /sales routes against a real service and database: a sale and its stock,
// customer and debt in one transaction, invoice numbers under concurrent
// checkouts, the history's query and day figures, discount rights, and
// replays of one Idempotency-Key.
#include <set>
#include <thread>

#include "test_support.h"

namespace mv::test {
namespace {

// Drives the sales routes over HTTP and judges them by what the API reports afterwards. The
// fixture registers one business with a category; a test makes items with make_item, turns the
// results of line into a request with sale, posts it, then reads stock, history, debts or
// customers back. Expected stock starts from the 125 pieces that make_item records, so changing
// that helper shifts figures in many tests. token_ is shared by the helpers and replaced by
// advance_days, so read it afresh after moving the clock.
class SalesApi : public ServiceTest {
 protected:
  // The steps depend on each other: registration yields the owner's token, the category is posted
  // with that token, and make_item later puts the category's id on its items.
  void SetUp() override {
    ServiceTest::SetUp();
    biz_ = register_business("sales");
    token_ = biz_.owner.access;
    category_ = api_->post("/api/v1/categories/business", {{"name", "Grains"}}, token_)
                    .body["data"]
                    .value("_id", "");
  }

  // 10 cartons of 12 and 5 loose pieces: 125 pieces.
  std::string make_item(const std::string& name, const std::string& branch = "") {
    // totalQuantity is sent as a figure of its own beside the package counts, so change them
    // together. The carton price is deliberately distinct from twelve pieces (12 × 1050.30 =
    // 12603.60, not 12000), and no roll price is set; the price checks at the end of the sales
    // tests rest on both.
    Reply r = api_->post("/api/v1/inventory",
                         {{"name", name},
                          {"branchId", branch.empty() ? biz_.first_branch_id : branch},
                          {"category", category_},
                          {"totalQuantity", 125},
                          {"quantityInCarton", 10},
                          {"itemsPerCarton", 12},
                          {"piecesPerCarton", 12},
                          {"sellingPricePerCarton", 12000},
                          {"quantityInPiece", 5},
                          {"sellingPricePerPiece", 1050.30}},
                         token_);
    // EXPECT, not ASSERT: gtest's ASSERT macros return without a value and do not compile in a
    // function that returns one. After a refusal the test is marked failed but carries on.
    EXPECT_EQ(r.status, 201) << r.raw;
    return r.body["data"].value("_id", "");
  }

  // Asks the service on every call. A result kept from before a sale does not change, so call
  // again to see the new stock.
  json item(const std::string& id) {
    Reply r = api_->get("/api/v1/inventory/" + id + "/details", token_);
    EXPECT_EQ(r.status, 200) << r.raw;
    return r.body["data"];
  }

  // The price is for one package of the given type, while the discount comes off the line once,
  // not per package: 1.25 cartons at 12000 with 100.10 off make 15000 − 100.10 = 14899.90.
  static json line(const std::string& item_id, double quantity, const std::string& package,
                   double price, double discount = 0) {
    return {{"itemId", item_id},
            {"quantity", quantity},
            {"packageType", package},
            {"sellingPrice", price},
            {"discount", discount}};
  }

  // A sale as the checkout sends it, paid in cash by a walk-in customer.
  // Taken by value: a braced single line must become a list of one, not the line itself.
  // NOLINTNEXTLINE(performance-unnecessary-value-param): the copy is that conversion.
  json sale(json lines, json extra = json::object()) {
    // Members in extra add to the cash sale or replace its own: {"paymentMethod", "bank"} turns it
    // into a bank sale.
    return cash_sale(biz_.first_branch_id, lines, extra);
  }

  // An empty token stands for the owner's, because C++ does not accept the non-static member
  // token_ as a default argument. Use this only where the sale must succeed, as anything but 201
  // fails the test; cases that expect a refusal post for themselves.
  json sell(const json& body, const std::string& token = "") {
    Reply r = api_->post("/api/v1/sales", body, token.empty() ? token_ : token);
    EXPECT_EQ(r.status, 201) << r.raw;
    return r.body["data"];
  }

  // Returns the whole body instead of its data, since the totals in meta and the day figures sit
  // beside the list. The query must bring its own question mark.
  json sales(const std::string& query = "") {
    Reply r = api_->get("/api/v1/sales" + query, token_);
    EXPECT_EQ(r.status, 200) << r.raw;
    return r.body;
  }

  // Moves the service's clock on; the owner signs in again, as the old access
  // token has long expired by then.
  void advance_days(int days) {
    // The LL suffix makes the product 64-bit. The 40 days used below are 3,456,000,000 ms, more
    // than a 32-bit int can hold.
    clock_.advance_ms(days * 86400000LL);
    token_ = login(biz_.email, kStrongPassword).access;
  }

  Registered biz_;
  // The concurrent checkouts read this from several threads without a lock, which holds only as
  // long as nothing writes it meanwhile. Do not call advance_days beside them.
  std::string token_;
  std::string category_;
};

TEST_F(SalesApi, ASaleTakesEveryLineOffTheStockAndKeepsItsTotalsExactToTheKobo) {
  std::string rice = make_item("Rice");
  // 1.25 × 12000 = 15000 and 3 × 1050.30 = 3150.90 give the subtotal 18150.90. Less the discount
  // of 100.10 that is 18050.80, which the split of 10000 and 8050.80 meets exactly.
  json made =
      sell(sale({line(rice, 1.25, "carton", 12000, 100.10), line(rice, 3, "piece", 1050.30)},
                {{"paymentMethod", "bank"},
                 {"isSplitPayment", true},
                 {"splitPayment", {{"cash", 10000}, {"bank", 8050.80}}}}));
  EXPECT_EQ(made["invoiceNo"], "INV-0001");
  EXPECT_EQ(made["subtotal"], 18150.90);
  EXPECT_EQ(made["totalDiscount"], 100.10);
  EXPECT_EQ(made["totalAmount"], 18050.80);
  EXPECT_EQ(made["amountPaid"], 18050.80);
  EXPECT_EQ(made["balanceAmount"], 0);
  EXPECT_EQ(made["paymentMethod"], "bank");
  EXPECT_EQ(made["isSplitPayment"], true);
  EXPECT_EQ(made["splitPayment"], (json{{"cash", 10000}, {"bank", 8050.80}}));
  EXPECT_EQ(made["status"], "Completed");
  // Nothing is left to pay, so no debt is opened.
  EXPECT_TRUE(made["debtId"].is_null());
  ASSERT_EQ(made["items"].size(), 2u);
  EXPECT_EQ(made["items"][0]["name"], "Rice");
  EXPECT_EQ(made["items"][0]["quantity"], 1.25);
  // The item was created with a bare category id, but the sale answers with id and name together.
  // Cashier and branch are expanded in the same way.
  EXPECT_EQ(made["items"][0]["category"], (json{{"_id", category_}, {"name", "Grains"}}));
  EXPECT_EQ(made["items"][1]["total"], 3150.90);
  EXPECT_EQ(made["cashierId"]["name"], biz_.owner.user["name"]);
  EXPECT_EQ(made["branchId"]["_id"], biz_.first_branch_id);

  // 1.25 cartons of 12 are 15 pieces, plus 3 loose: 125 − 18. Each package
  // count falls by what was sold of it.
  json after = item(rice);
  EXPECT_EQ(after["totalQuantity"], 107);
  EXPECT_EQ(after["quantityInCarton"], 8.75);
  EXPECT_EQ(after["quantityInPiece"], 2);

  Reply again = api_->get("/api/v1/sales/" + made["_id"].get<std::string>(), token_);
  ASSERT_EQ(again.status, 200);
  // Compares the entire sale, so a member that only one of the two routes returns, or rounds
  // differently, fails here.
  EXPECT_EQ(again.body["data"], made);
}

TEST_F(SalesApi, SellingBeyondTheRecordedStockIsAllowedAndStopsTheCountsAtZero) {
  std::string rice = make_item("Rice");
  // This asks for 11 × 12 + 9 = 141 pieces out of 125, and also passes each package count by
  // itself: 11 cartons of 10 and 9 loose pieces of 5. All three figures must stop at zero instead
  // of going negative.
  sell(sale({line(rice, 11, "carton", 12000), line(rice, 9, "piece", 1000)}));
  json after = item(rice);
  EXPECT_EQ(after["totalQuantity"], 0);
  EXPECT_EQ(after["quantityInCarton"], 0);
  EXPECT_EQ(after["quantityInPiece"], 0);
}

TEST_F(SalesApi, ASaleThatFailsHalfWayStoresNothingAtAll) {
  std::string rice = make_item("Rice");
  std::string beans = make_item("Beans");
  struct Case {
    const char* what;
    json body;
  };
  // Rice is the first line in both cases, so there is already a stock change to undo when the
  // later lookup fails.
  const std::vector<Case> cases = {
      {"unknown second item",
       sale({line(rice, 2, "carton", 12000), line("0123456789abcdef01234567", 1, "piece", 10)})},
      // The customer is looked up after every line has been taken off the stock.
      {"unknown customer", sale({line(rice, 2, "carton", 12000), line(beans, 4, "piece", 10)},
                                {{"customerId", "0123456789abcdef01234567"}})},
  };
  for (const auto& c : cases) {
    Reply r = api_->post("/api/v1/sales", c.body, token_);
    EXPECT_EQ(r.status, 404) << c.what << " " << r.raw;
  }
  EXPECT_EQ(item(rice)["totalQuantity"], 125);
  EXPECT_EQ(item(rice)["quantityInCarton"], 10);
  EXPECT_EQ(item(beans)["totalQuantity"], 125);
  EXPECT_EQ(sales()["meta"]["total"], 0);
  // No invoice number was used up by the failed attempts.
  EXPECT_EQ(sell(sale({line(rice, 1, "piece", 10)}))["invoiceNo"], "INV-0001");
}

TEST_F(SalesApi, ConcurrentCheckoutsGetUniqueSequentialInvoiceNumbers) {
  std::string rice = make_item("Rice");
  constexpr int kThreads = 4;
  constexpr int kEach = 6;
  // Sized before the threads start, so each one appends to its own inner vector and no lock is
  // needed. Growing the outer vector while they run would move the inner ones under them.
  std::vector<std::vector<std::string>> got(kThreads);
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop goes on changing it. The rest is captured by
    // reference, which is valid because the threads are joined before these locals go away.
    threads.emplace_back([&, t] {
      // Each thread has a client of its own, so the checkouts do not go through the shared api_.
      Client c(port_);
      for (int i = 0; i < kEach; ++i) {
        Reply r = c.post("/api/v1/sales", sale({line(rice, 1, "piece", 1000)}), token_);
        // A checkout that fails is not reported here; it shows below as a missing invoice number
        // and a smaller sales total.
        if (r.status == 201) got[t].push_back(r.body["data"]["invoiceNo"]);
      }
    });
  }
  for (auto& t : threads) t.join();
  std::set<std::string> invoices;
  // The set drops duplicates. If two checkouts had both received INV-0007, at most 23 numbers
  // would remain and the comparison with the expected 24 would fail, as it would for a gap.
  for (const auto& g : got) invoices.insert(g.begin(), g.end());
  std::set<std::string> expected;
  for (int n = 1; n <= kThreads * kEach; ++n) {
    char buf[16];
    // The number is padded to four digits, so 24 becomes INV-0024; with its terminator that fits
    // easily in the 16 bytes.
    std::snprintf(buf, sizeof buf, "INV-%04d", n);
    expected.insert(buf);
  }
  EXPECT_EQ(invoices, expected);
  // 125 − 24 = 101. Had two checkouts read the same count and both written it back less one, more
  // would be left.
  EXPECT_EQ(item(rice)["totalQuantity"], 125 - kThreads * kEach);
  EXPECT_EQ(sales()["meta"]["total"], kThreads * kEach);
}

TEST_F(SalesApi, PartPaymentsAndDebtSalesOpenAReceivableDebtLinkedToTheSale) {
  std::string rice = make_item("Rice");
  json customer = {{"customerName", "Ada Obi"}, {"customerPhone", "0803 222 3333"}};
  struct Case {
    const char* method;
    json extra;
    double paid;
    const char* status;
  };
  const std::vector<Case> cases = {
      {"partial", {{"amountPaid", 2000.50}}, 2000.50, "PARTIALLY_PAID"},
      {"debt", json::object(), 0, "UNPAID"},
  };
  for (const auto& c : cases) {
    json extra = customer;
    // update lets the case's members win over the shared customer's.
    extra.update(c.extra);
    extra["paymentMethod"] = c.method;
    // Five pieces at 1000 make 5000. The part payment of 2000.50 leaves 2999.50 owing, and the
    // debt sale leaves all 5000.
    json made = sell(sale({line(rice, 5, "piece", 1000)}, extra));
    ASSERT_TRUE(made["debtId"].is_object()) << c.method << " " << made.dump();
    // Refers into made, so made must outlive it and stay unchanged.
    const json& debt = made["debtId"];
    EXPECT_EQ(made["amountPaid"], c.paid) << c.method;
    EXPECT_EQ(made["balanceAmount"], 5000 - c.paid) << c.method;
    EXPECT_EQ(debt["type"], "RECEIVABLE");
    EXPECT_EQ(debt["partyName"], "Ada Obi");
    EXPECT_EQ(debt["amount"], 5000);
    EXPECT_EQ(debt["paidAmount"], c.paid);
    EXPECT_EQ(debt["remainingAmount"], 5000 - c.paid);
    EXPECT_EQ(debt["status"], c.status);
    // The history is empty even after the part payment: money taken at the checkout appears in
    // paidAmount, not as a history entry.
    EXPECT_EQ(debt["history"], json::array());
    Reply read = api_->get("/api/v1/debts/" + debt["_id"].get<std::string>(), token_);
    ASSERT_EQ(read.status, 200) << read.raw;
    // The debt embedded in the sale must equal, member for member, what the debts route returns.
    EXPECT_EQ(read.body["data"], debt);
  }
}

TEST_F(SalesApi, TheServiceRepeatsTheCheckoutsPaymentChecks) {
  std::string rice = make_item("Rice");
  // Every case starts with a name and phone unless it overrides them, so a 400 comes from the
  // member being tried and not from an absent customer.
  json named = {{"customerName", "Ada"}, {"customerPhone", "0803"}};
  // A part payment must lie strictly between nothing and the total: 999.99 passes, 0 and 1000 do
  // not. A split may miss the total by less than rounding hides: 600.4 + 399.7 = 1000.1 rounds to
  // 1000 and passes, while 600 + 399 = 999 is refused.
  struct Case {
    const char* what;
    json extra;
    int status;
  };
  // Every sale below totals 1,000.
  const std::vector<Case> cases = {
      {"part payment of the whole total",
       {{"paymentMethod", "partial"}, {"amountPaid", 1000}},
       400},
      {"part payment of nothing", {{"paymentMethod", "partial"}, {"amountPaid", 0}}, 400},
      {"part payment without amount", {{"paymentMethod", "partial"}}, 400},
      {"debt with a name but no phone",
       {{"paymentMethod", "debt"}, {"customerName", "Ada"}, {"customerPhone", ""}},
       400},
      {"split a naira short",
       {{"paymentMethod", "bank"},
        {"isSplitPayment", true},
        {"splitPayment", {{"cash", 600}, {"bank", 399}}}},
       400},
      {"split that rounds to the total",
       {{"paymentMethod", "bank"},
        {"isSplitPayment", true},
        {"splitPayment", {{"cash", 600.4}, {"bank", 399.7}}}},
       201},
      {"part payment inside the total",
       {{"paymentMethod", "partial"}, {"amountPaid", 999.99}},
       201},
      {"fractions of a kobo", {{"globalDiscount", 0.001}}, 400},
      {"unknown member", {{"tip", 5}}, 400},
  };
  for (const auto& c : cases) {
    json extra = named;
    extra.update(c.extra);
    json body = sale({line(rice, 1, "piece", 1000)}, extra);
    Reply r = api_->post("/api/v1/sales", body, token_);
    EXPECT_EQ(r.status, c.status) << c.what << " " << r.raw;
  }
  // Part of a piece cannot be sold, although 1.25 cartons can, being 15 whole pieces. The error
  // must name the line by its index so that the offending one can be found.
  Reply bad_line = api_->post("/api/v1/sales", sale({line(rice, 0.3, "piece", 10)}), token_);
  EXPECT_EQ(bad_line.status, 400);
  EXPECT_NE(bad_line.raw.find("items[0].quantity"), std::string::npos) << bad_line.raw;
}

TEST_F(SalesApi, DayFiguresAndDebtStatisticsCountTodayTheLastSevenDaysAndEverything) {
  std::string rice = make_item("Rice");
  // paid is sent only for "partial" and ignored for "debt". The method is wrapped in std::string
  // because == on two char pointers would compare addresses instead of text.
  auto owed = [&](const char* method, double total, double paid, const char* who) {
    json extra = {{"paymentMethod", method}, {"customerName", who}, {"customerPhone", "080"}};
    if (std::string(method) == "partial") extra["amountPaid"] = paid;
    sell(sale({line(rice, 1, "piece", total)}, extra));
  };
  // Three days ago.
  owed("debt", 3000, 0, "Ama");
  owed("partial", 5000, 2000, "Bisi");
  // Puts the two sales above outside today but inside the last seven days, so the today and weekly
  // figures must differ.
  advance_days(3);
  // Today.
  sell(sale({line(rice, 1, "piece", 1000)}));
  sell(sale({line(rice, 1, "piece", 2000)}, {{"paymentMethod", "bank"}}));
  sell(
      sale({line(rice, 1, "piece", 1000)}, {{"paymentMethod", "bank"},
                                            {"isSplitPayment", true},
                                            {"splitPayment", {{"cash", 600.4}, {"bank", 399.7}}}}));
  owed("debt", 700, 0, "Chidi");
  owed("partial", 1500, 500, "Dayo");
  // Another branch's sale counts for the business, not for the first branch.
  std::string other =
      api_->post("/api/v1/branches", {{"branchName", "Yard"}, {"location", "Aba"}}, token_)
          .body["data"]["_id"];
  sell(sale({line(rice, 1, "piece", 10000)}, {{"branchId", other}}));

  auto stat = [](int count, double total, double remaining) {
    return json{{"count", count}, {"totalAmount", total}, {"remainingAmount", remaining}};
  };
  json page = sales("?branchId=" + biz_.first_branch_id);
  // 1000 + 2000 + 1000 + 700 + 1500 = 6200. Revenue counts full sale totals, including what is
  // still owed.
  EXPECT_EQ(page["todayRevenue"], 6200);
  // The split's cash part counts as cash and the rest of its total as bank;
  // the 500 taken on today's part payment is cash too.
  EXPECT_EQ(page["todayCashRevenue"], 2100.4);
  // The bank gets 2000 + (1000 − 600.4) = 2399.6, not the 399.7 that was sent. Cash is 1000 +
  // 600.4 + 500 = 2100.4, so together they make 4500, which is the revenue of 6200 less the 1700
  // still owed.
  EXPECT_EQ(page["todayBankRevenue"], 2399.6);
  EXPECT_EQ(page["todayTransactions"], 5);
  EXPECT_EQ(page["todayPartialRemaining"], 1000);
  EXPECT_EQ(page["todayDebtorAmount"], 700);
  EXPECT_EQ(page["debtorStats"]["today"], stat(1, 700, 700));
  // 3000 from three days ago plus today's 700, both wholly unpaid.
  EXPECT_EQ(page["debtorStats"]["weekly"], stat(2, 3700, 3700));
  EXPECT_EQ(page["debtorStats"]["overall"], stat(2, 3700, 3700));
  EXPECT_EQ(page["partialStats"]["today"], stat(1, 1500, 1000));
  // Totals of 5000 + 1500, with 3000 + 1000 of them remaining.
  EXPECT_EQ(page["partialStats"]["weekly"], stat(2, 6500, 4000));
  EXPECT_EQ(page["meta"]["total"], 7);

  json all = sales();
  // The first branch's 6200 plus the 10000 sold at the other branch.
  EXPECT_EQ(all["todayRevenue"], 16200);
  EXPECT_EQ(all["todayTransactions"], 6);
  EXPECT_EQ(all["meta"]["total"], 8);

  // The sales are now 10 and 13 days old, so they leave the seven-day figures, while the overall
  // ones keep every open debt whatever its age.
  advance_days(10);
  json later = sales();
  EXPECT_EQ(later["todayRevenue"], 0);
  EXPECT_EQ(later["todayTransactions"], 0);
  EXPECT_EQ(later["debtorStats"]["weekly"], stat(0, 0, 0));
  EXPECT_EQ(later["debtorStats"]["overall"], stat(2, 3700, 3700));
  EXPECT_EQ(later["partialStats"]["overall"], stat(2, 6500, 4000));
}

TEST_F(SalesApi, TheHistoryQueryNarrowsByTextCategoryDayAndMonth) {
  std::string rice = make_item("Rice");
  std::string other_cat =
      api_->post("/api/v1/categories/business", {{"name", "Oils"}}, token_).body["data"]["_id"];
  // The oil is created without any stock figures; its sales below go through all the same.
  std::string oil = api_->post("/api/v1/inventory",
                               {{"name", "Palm Oil"},
                                {"branchId", biz_.first_branch_id},
                                {"category", other_cat},
                                {"sellingPricePerPiece", 900}},
                               token_)
                        .body["data"]["_id"];
  // The service's clock is real; the sales are spread over days by moving it on.
  sell(sale({line(rice, 1, "piece", 10)},
            {{"customerName", "Kemi Ade"}, {"customerPhone", "0701"}}));
  advance_days(1);
  sell(sale({line(oil, 2, "piece", 900)}));
  // INV-0003 now lies 41 days after INV-0001, so the two cannot share a calendar month whatever
  // day the test runs.
  advance_days(40);
  sell(sale({line(rice, 1, "piece", 10), line(oil, 1, "piece", 900)}));

  // Collects into a set, so these checks say which sales match but nothing about their order.
  auto invoices = [&](const std::string& query) {
    std::set<std::string> out;
    json page = sales(query);
    for (const auto& s : page["data"]) out.insert(s["invoiceNo"].get<std::string>());
    return out;
  };
  json first = sales("?search=INV-0001")["data"][0];
  // The first ten characters of createdAt are the date as YYYY-MM-DD. Taking it from the reply
  // keeps the filters in step with what the service stored.
  std::string day1 = first["createdAt"].get<std::string>().substr(0, 10);
  std::string month1 = day1.substr(5, 2);
  std::string year1 = day1.substr(0, 4);
  using S = std::set<std::string>;
  EXPECT_EQ(invoices("?search=kemi"), (S{"INV-0001"}));
  EXPECT_EQ(invoices("?search=0701"), (S{"INV-0001"}));
  EXPECT_EQ(invoices("?search=palm"), (S{"INV-0002", "INV-0003"}));
  // %25 decodes to a lone percent sign. It must be looked for as plain text; as a LIKE wildcard it
  // would match every sale.
  EXPECT_EQ(invoices("?search=%25"), S{});
  EXPECT_EQ(invoices("?category=" + other_cat), (S{"INV-0002", "INV-0003"}));
  EXPECT_EQ(invoices("?date=" + day1), (S{"INV-0001"}));
  EXPECT_EQ(invoices("?startDate=" + day1 + "&endDate=" + day1), (S{"INV-0001"}));
  // Asks about single invoices instead of the whole set, because INV-0002, one day after INV-0001,
  // may fall in the same month or the next. stoi drops a leading zero, so "03" is sent as 3.
  EXPECT_EQ(
      invoices("?month=" + std::to_string(std::stoi(month1)) + "&year=" + year1).count("INV-0001"),
      1u);
  EXPECT_EQ(
      invoices("?month=" + std::to_string(std::stoi(month1)) + "&year=" + year1).count("INV-0003"),
      0u);
  // Newest first, paged.
  json page = sales("?page=2&limit=2");
  // Three sales at two a page need two pages, and the second holds just the oldest.
  EXPECT_EQ(page["meta"], (json{{"total", 3}, {"page", 2}, {"lastPage", 2}, {"limit", 2}}));
  ASSERT_EQ(page["data"].size(), 1u);
  EXPECT_EQ(page["data"][0]["invoiceNo"], "INV-0001");
  // 30 February has the form of a date but does not exist, so checking the form alone would not be
  // enough.
  for (const char* bad : {"?date=2024-02-30", "?startDate=yesterday", "?month=13&year=2024"}) {
    EXPECT_EQ(api_->get(std::string("/api/v1/sales") + bad, token_).status, 400) << bad;
  }
}

TEST_F(SalesApi, DiscountsNeedTheirOwnPermissionsOnTheService) {
  std::string rice = make_item("Rice");
  Session seller = add_staff(biz_, "seller@sales.ng", "SHOP_ATTENDANT", {{"create_sales", true}});
  Session line_disc = add_staff(biz_, "linedisc@sales.ng", "SHOP_ATTENDANT",
                                {{"create_sales", true}, {"apply_single_item_discount", true}});
  Session order_disc = add_staff(biz_, "orderdisc@sales.ng", "SHOP_ATTENDANT",
                                 {{"create_sales", true}, {"apply_global_discount", true}});
  // All three bodies use the item's listed piece price, so a 403 can only come from the discount
  // and not from the rule on changed prices.
  json plain = sale({line(rice, 1, "piece", 1050.30)});
  json with_line = sale({line(rice, 1, "piece", 1050.30, 50)});
  json with_order = sale({line(rice, 1, "piece", 1050.30)}, {{"globalDiscount", 50}});
  struct Case {
    const char* who;
    // Sessions and bodies are held by reference, so they must be declared before the table and
    // outlive it.
    const Session& s;
    const json& body;
    int status;
  };
  const std::vector<Case> cases = {
      {"seller, no discount", seller, plain, 201},
      {"seller, line discount", seller, with_line, 403},
      {"seller, order discount", seller, with_order, 403},
      {"line discounter, line discount", line_disc, with_line, 201},
      {"line discounter, order discount", line_disc, with_order, 403},
      {"order discounter, order discount", order_disc, with_order, 201},
      {"order discounter, line discount", order_disc, with_line, 403},
  };
  int sold = 0;
  for (const auto& c : cases) {
    Reply r = api_->post("/api/v1/sales", c.body, c.s.access);
    EXPECT_EQ(r.status, c.status) << c.who << " " << r.raw;
    // The comparison adds 1 for each accepted sale. Three of the seven cases pass, which leaves
    // 122 pieces.
    sold += r.status == 201;
  }
  EXPECT_EQ(item(rice)["totalQuantity"], 125 - sold);
}

TEST_F(SalesApi, APriceOtherThanTheItemsOwnNeedsTheRightToChangeIt) {
  std::string rice = make_item("Rice");
  Session seller = add_staff(biz_, "seller@prices.ng", "SHOP_ATTENDANT", {{"create_sales", true}});
  Session repricer = add_staff(biz_, "repricer@prices.ng", "SHOP_ATTENDANT",
                               {{"create_sales", true}, {"edit_checkout_selling_price", true}});
  struct Case {
    const char* what;
    const Session& s;
    json lines;
    int status;
  };
  // The price must equal the item's own for that same package type, to the kobo. One repriced line
  // refuses the whole sale, and a package the item has no price for counts as repriced too.
  const std::vector<Case> cases = {
      {"seller, listed piece price", seller, {line(rice, 1, "piece", 1050.30)}, 201},
      {"seller, listed carton price", seller, {line(rice, 0.25, "carton", 12000)}, 201},
      {"seller, piece a kobo cheaper", seller, {line(rice, 1, "piece", 1050.29)}, 403},
      {"seller, piece dearer", seller, {line(rice, 1, "piece", 1500)}, 403},
      {"seller, carton at the piece price", seller, {line(rice, 1, "carton", 1050.30)}, 403},
      {"seller, one good line and one repriced",
       seller,
       {line(rice, 1, "piece", 1050.30), line(rice, 1, "carton", 10000)},
       403},
      {"seller, roll the item does not price", seller, {line(rice, 1, "roll", 500)}, 403},
      {"repricer, piece cheaper", repricer, {line(rice, 1, "piece", 900)}, 201},
      {"owner, carton cheaper", biz_.owner, {line(rice, 1, "carton", 11000)}, 201},
  };
  int pieces = 0;
  int stored = 0;
  for (const auto& c : cases) {
    Reply r = api_->post("/api/v1/sales", sale(c.lines), c.s.access);
    EXPECT_EQ(r.status, c.status) << c.what << " " << r.raw;
    if (r.status == 403) {
      EXPECT_EQ(r.body.value("message", ""),
                "You do not have permission to change the selling price of Rice at checkout.")
          << c.what;
    }
    if (r.status == 201) {
      ++stored;
      // A carton line counts 12 pieces times its quantity, so 0.25 gives 3. Other lines add 1,
      // which is right only while the accepted ones sell a single piece. The accepted sales take 1
      // + 3 + 1 + 12 = 17, leaving 108.
      for (const auto& l : c.lines) {
        pieces +=
            l["packageType"] == "carton" ? static_cast<int>(12 * l["quantity"].get<double>()) : 1;
      }
    }
  }
  // A refused sale takes nothing off the stock and stores nothing.
  EXPECT_EQ(sales()["meta"]["total"], stored);
  EXPECT_EQ(item(rice)["totalQuantity"], 125 - pieces);
}

TEST_F(SalesApi, TheSameIdempotencyKeyTwiceStoresOneSale) {
  std::string rice = make_item("Rice");
  std::map<std::string, std::string> key = {{"Idempotency-Key", "sale-key-7f3a"}};
  json body =
      sale({line(rice, 2, "piece", 500)},
           {{"paymentMethod", "debt"}, {"customerName", "Tobi"}, {"customerPhone", "0809"}});
  Reply first = api_->send("POST", "/api/v1/sales", body, token_, key);
  Reply again = api_->send("POST", "/api/v1/sales", body, token_, key);
  ASSERT_EQ(first.status, 201) << first.raw;
  EXPECT_EQ(again.status, 201);
  // Compares the raw text, so the replay must repeat the first answer byte for byte, with the same
  // id and invoice number.
  EXPECT_EQ(again.raw, first.raw);
  EXPECT_EQ(sales()["meta"]["total"], 1);
  // 125 − 2 = 123; a replay that sold again would leave 121.
  EXPECT_EQ(item(rice)["totalQuantity"], 123);
  EXPECT_EQ(sales()["debtorStats"]["overall"]["count"], 1);
}

TEST_F(SalesApi, AWalkInCustomerIsSavedWhenAskedAndFoundAgainByPhone) {
  std::string rice = make_item("Rice");
  json walk_in = {{"customerName", "Musa Bello"},
                  {"customerPhone", "0802 555 0000"},
                  {"customerEmail", "musa@example.ng"},
                  {"saveAsCustomer", true}};
  json one = sell(sale({line(rice, 1, "piece", 100)}, walk_in));
  json two = sell(sale({line(rice, 2, "piece", 100)}, walk_in));
  // Checked before the comparison, because two sales without any customer would have equal null
  // ids and pass it.
  ASSERT_TRUE(one["customerId"].is_string());
  EXPECT_EQ(two["customerId"], one["customerId"]);
  // Not asked: no customer is saved or linked.
  json three = sell(sale({line(rice, 1, "piece", 100)}, {{"customerName", "Passer-by"}}));
  EXPECT_TRUE(three["customerId"].is_null());

  json list = api_->get("/api/v1/customers", token_).body;
  ASSERT_EQ(list["meta"]["total"], 1);
  EXPECT_EQ(list["data"][0]["name"], "Musa Bello");
  EXPECT_EQ(list["data"][0]["email"], "musa@example.ng");
  EXPECT_EQ(list["data"][0]["status"], "ACTIVE");
  std::string id = one["customerId"];
  json theirs = api_->get("/api/v1/customers/" + id + "/sales", token_).body;
  // Both sales with the saved customer are listed, and the passer-by's is not.
  EXPECT_EQ(theirs["meta"]["total"], 2);
}

}  // namespace
}  // namespace mv::test
