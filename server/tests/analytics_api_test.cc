// The /analytics routes against a real service and database, on a clock set
// beside the Lagos midnight: which local day a sale counts on, the figures
// against sums worked out here from the stored sales and expenses, the stored
// totals against a full recomputation, branch reach, rights and tenancy.
#include <chrono>
#include <map>
#include <set>
#include <tuple>

#include "features/analytics/analytics.h"
#include "features/expenses/expenses.h"
#include "test_support.h"

namespace mv::test {
namespace {

// Sales go in over HTTP and expenses go straight into the store, while the fixture moves a test
// clock so that each lands on a chosen day. Two readers then fill the same Recomputed shape:
// recompute() from the raw rows and stored() from the analytics tables. Tests compare the two with
// each other and with the JSON the routes return. Money stays in whole kobo until naira() converts
// it for a comparison, and quantities stay in quarters. Moving the clock replaces the owner's
// token, so staff sessions are opened after the history is laid down.
constexpr int64_t kHourMs = 3600000;
constexpr int64_t kDayMs = 24 * kHourMs;

// Whole days come from the calendar, and the time of day is added as minutes times 60,000: 22:40
// is 1,360 minutes, so 81,600,000 ms past midnight UTC.
int64_t utc_ms(int y, unsigned m, unsigned d, int hour, int minute = 0) {
  using namespace std::chrono;
  auto midnight = sys_days{year{y} / month{m} / std::chrono::day{d}};
  return duration_cast<milliseconds>(midnight.time_since_epoch()).count() +
         (hour * 60 + minute) * int64_t{60000};
}

// The Lagos (UTC+1) calendar day of a moment, worked out with the standard
// calendar rather than the service's own arithmetic.
std::string lagos_day(int64_t ms) {
  using namespace std::chrono;
  // Adding the hour first and then reading the result as if it were UTC gives the local date:
  // 23:00 UTC on the 15th becomes 00:00 on the 16th, while 22:59 stays on the 15th.
  auto local = sys_time<milliseconds>{milliseconds{ms + kHourMs}};
  year_month_day ymd{floor<days>(local)};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return buf;
}

// The text form that a sale's soldAt is sent in. Milliseconds are printed as a fixed .000, so a
// moment survives the round trip only when it falls on a whole second, as those built from
// utc_ms() and whole hours do.
std::string iso(int64_t ms) {
  using namespace std::chrono;
  auto t = sys_time<milliseconds>{milliseconds{ms}};
  auto day = floor<days>(t);
  year_month_day ymd{day};
  // What is left after taking off the floored day is the time since midnight, which hh_mm_ss
  // splits into hours, minutes and seconds.
  hh_mm_ss hms{t - day};
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02lld:%02lld:%02lld.000Z",
                static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()), static_cast<long long>(hms.hours().count()),
                static_cast<long long>(hms.minutes().count()),
                static_cast<long long>(hms.seconds().count()));
  return buf;
}

// Query results arrive as optional text. An absent value counts as 0, and text that does not start
// with a number makes stoll throw, which fails the test.
int64_t num(const std::optional<std::string>& v) { return v ? std::stoll(*v) : 0; }
// Dividing a whole number of kobo by 100 gives the double nearest the decimal amount, the same one
// a literal has: 314090 becomes exactly the 3140.90 written in a test. Sums are therefore made in
// kobo and converted last, since adding naira as doubles could drift.
double naira(int64_t kobo) { return static_cast<double>(kobo) / 100; }
// Line amount of `q` quarters at `price` kobo, half up as a till rounds.
int64_t amount(int64_t q, int64_t price) { return (q * price + 2) / 4; }

// Totals of one branch on one local day, or of any other key.
struct Totals {
  // All amounts are in kobo. Profit here is before expenses, so a net figure is profit minus
  // expenses, as the report checks work it out.
  int64_t sales = 0;
  int64_t profit = 0;
  int64_t count = 0;
  int64_t expenses = 0;
  // Compares all four fields. The map comparisons in expect_same() rely on it, and so does the
  // test for an all-zero day in stored().
  friend bool operator==(const Totals&, const Totals&) = default;
};

// GoogleTest finds this by argument lookup and prints the fields when a comparison fails, in place
// of raw bytes. It has to stay in the namespace of Totals to be found.
void PrintTo(const Totals& t, std::ostream* os) {
  *os << "{sales " << t.sales << ", profit " << t.profit << ", count " << t.count << ", expenses "
      << t.expenses << "}";
}

// Everything the figures should say, worked out from the stored rows.
struct Recomputed {
  // A day has an entry when it holds a sale or an expense, so a day with rent paid and nothing
  // sold is still present.
  std::map<std::tuple<std::string, std::string>, Totals> days;     // branch, day
  // Only the sales field is filled, by both readers, so the other three stay 0 and do not disturb
  // the comparison.
  std::map<std::tuple<std::string, std::string>, Totals> methods;  // branch, method
  std::map<std::tuple<std::string, std::string, std::string>, std::pair<int64_t, int64_t>>
      items;  // branch, day, item -> quantity, revenue
  std::map<std::tuple<std::string, std::string>, int64_t> expense_categories;
};

// Fixture holding one registered business, its owner's current token and one category, with
// helpers that sell, spend and read back. Helpers that take a token use the owner's when it is
// left empty.
class AnalyticsApi : public ServiceTest {
 protected:
  void SetUp() override {
    // The base fixture goes first because the clock and the service are used right after it. The
    // clock is then set while biz_ is still empty, so set_clock() skips its sign-in; registering
    // afterwards gives a token issued at the chosen time.
    ServiceTest::SetUp();
    // 23:40 in Lagos on Tuesday 15 December 2026.
    set_clock(utc_ms(2026, 12, 15, 22, 40));
    biz_ = register_business("figures");
    token_ = biz_.owner.access;
    category_ = api_->post("/api/v1/categories/business", {{"name", "Drinks"}}, token_)
                    .body["data"]
                    .value("_id", "");
  }

  void set_clock(int64_t ms) {
    // The difference may be negative, which takes the clock back: mixed_history() starts on the
    // 15th and goes back to the 1st before moving forward again.
    clock_.advance_ms(ms - clock_.now_ms());
    // Signs the owner in again so that the token in use belongs to the new time. Both copies are
    // replaced, here and in biz_; tokens held by other sessions are left as they were.
    if (!biz_.email.empty()) biz_.owner.access = token_ = login(biz_.email, kStrongPassword).access;
  }

  std::string add_branch(const std::string& name) {
    Reply r = api_->post("/api/v1/branches", {{"branchName", name}, {"location", "Yaba"}}, token_);
    // EXPECT rather than ASSERT, because the helper returns a value and ASSERT needs a void
    // function. A refused branch fails the test but still returns to the caller.
    EXPECT_EQ(r.status, 201) << r.raw;
    return r.body["data"].value("_id", "");
  }

  // Sold by the carton (buying ₦9,000, selling ₦12,000) and by the piece
  // (buying ₦800, selling ₦1,050.30).
  std::string make_item(const std::string& name, const std::string& branch = "",
                        const std::string& token = "") {
    // The stock adds up as 50 cartons of 12 plus 400 loose pieces, 600 + 400 = 1000, which leaves
    // ample room for what the tests sell. Prices go in as naira, while the database columns read
    // back later hold kobo.
    Reply r = api_->post("/api/v1/inventory",
                         {{"name", name},
                          {"branchId", branch.empty() ? biz_.first_branch_id : branch},
                          {"category", category_},
                          {"totalQuantity", 1000},
                          {"quantityInCarton", 50},
                          {"itemsPerCarton", 12},
                          {"piecesPerCarton", 12},
                          {"buyingPricePerCarton", 9000},
                          {"sellingPricePerCarton", 12000},
                          {"quantityInPiece", 400},
                          {"buyingPricePerPiece", 800},
                          {"sellingPricePerPiece", 1050.30}},
                         token.empty() ? token_ : token);
    EXPECT_EQ(r.status, 201) << r.raw;
    return r.body["data"].value("_id", "");
  }

  static json line(const std::string& item_id, double quantity, const std::string& package,
                   double price, double discount = 0) {
    // The discount is in naira off the whole line, not off each unit: 3 pieces at 1,050.30 with a
    // discount of 10 come to 3,140.90.
    return {{"itemId", item_id},
            {"quantity", quantity},
            {"packageType", package},
            {"sellingPrice", price},
            {"discount", discount}};
  }

  // Taken by value: a braced single line must become a list of one, not the line itself.
  // NOLINTNEXTLINE(performance-unnecessary-value-param): the copy is that conversion.
  json sell(const std::string& branch, json lines, const json& extra = json::object(),
            const std::string& token = "") {
    // `extra` carries fields beyond the plain cash sale, such as the payment method, a split, an
    // order discount or soldAt. The sale counts at the fixture clock's present moment unless
    // soldAt says otherwise.
    Reply r = api_->post("/api/v1/sales", cash_sale(branch, lines, extra),
                         token.empty() ? token_ : token);
    EXPECT_EQ(r.status, 201) << r.raw;
    return r.body["data"];
  }

  void spend(const std::string& branch, const std::string& category, int64_t kobo,
             const std::string& date) {
    // Builds the row by hand and records it through the domain call inside one write transaction,
    // without going over HTTP. The amount is in kobo, so 450000 is ₦4,500, and the day it counts
    // on is the `date` text, whatever the clock says.
    storage::ExpenseRow e;
    // The counter gives each expense of a test its own id.
    e.id = "exp-" + std::to_string(++expenses_);
    e.business_id = biz_.business_id;
    e.branch_id = branch;
    e.title = category + " " + date;
    e.category = category;
    e.amount_kobo = kobo;
    e.date = date;
    e.created_by = biz_.owner.user.value("_id", "");
    e.created_at = e.updated_at = clock_.now_ms();
    service_->store().write([&](storage::Tx& tx) { domain::record_expense(tx, e); });
  }

  json get(const std::string& path, int status = 200, const std::string& token = "") {
    Reply r = api_->get("/api/v1/analytics/" + path, token.empty() ? token_ : token);
    // The path and the raw reply go into the failure message, since one test calls this for many
    // routes. The whole body is returned: the dashboard and the sales report keep their figures
    // under "data", while the aggregated reports have theirs at the top.
    EXPECT_EQ(r.status, status) << path << ": " << r.raw;
    return r.body;
  }

  // Every figure worked out again from the stored sales, lines and expenses.
  Recomputed recompute(const std::string& business_id) {
    Recomputed out;
    // Sale lines are read without a branch or a day of their own, so the first loop notes both for
    // each sale and the second looks them up. The order of the two loops matters for that reason.
    std::map<std::string, std::tuple<std::string, std::string>> where;  // sale -> branch, day
    for (const auto& s : sql("SELECT id, branch_id, sold_at, total_kobo, global_discount_kobo, "
                             "payment_method, is_split FROM sales WHERE business_id = $1",
                             {business_id})) {
      // The day comes from sold_at, not from the time the row was stored, so a sale sent in late
      // belongs to the day it was rung up.
      std::string day = lagos_day(num(s[2]));
      where[*s[0]] = {*s[1], day};
      Totals& d = out.days[{*s[1], day}];
      d.sales += num(s[3]);
      // The order discount comes off the profit once per sale, here. The lines add their own
      // profit below without knowing of it, and item revenue is not reduced by it.
      d.profit -= num(s[4]);
      d.count += 1;
      static const std::map<std::string, std::string> kNames = {
          {"cash", "Cash"}, {"bank", "Bank Transfer"}, {"partial", "Partial"}, {"debt", "Debt"}};
      // The split flag wins over the stored payment method: a sale sent as "bank" with a split
      // counts under "Split" with its full total. For the rest, a method missing from the map
      // makes at() throw rather than be counted under a wrong name.
      std::string method = num(s[6]) ? "Split" : kNames.at(*s[5]);
      out.methods[{*s[1], method}].sales += num(s[3]);
    }
    for (const auto& l : sql("SELECT sale_id, item_id, quantity_q, selling_kobo, discount_kobo, "
                             "buying_kobo FROM sale_lines WHERE business_id = $1",
                             {business_id})) {
      // A line whose sale was not read makes at() throw, so a stray line cannot go unnoticed.
      auto [branch, day] = where.at(*l[0]);
      int64_t q = num(l[2]);
      // Price and cost are each rounded to a kobo on their own before subtracting. For 2.25
      // cartons, 9 quarters, at 12,000 less 150.75: revenue is 2,700,000 − 15,075 = 2,684,925
      // kobo, cost is 9 × 900,000 / 4 = 2,025,000, and profit is 659,925.
      int64_t revenue = amount(q, num(l[3])) - num(l[4]);
      out.days[{branch, day}].profit += revenue - amount(q, num(l[5]));
      auto& item = out.items[{branch, day, *l[1]}];
      item.first += q;
      item.second += revenue;
    }
    for (const auto& e : sql("SELECT branch_id, date, category, amount_kobo FROM expenses "
                             "WHERE business_id = $1 AND deleted_at IS NULL",
                             {business_id})) {
      // An expense carries its calendar day as text and is filed under it unchanged; no clock or
      // zone shift applies.
      out.days[{*e[0], *e[1]}].expenses += num(e[3]);
      out.expense_categories[{*e[0], *e[2]}] += num(e[3]);
    }
    return out;
  }

  // The stored totals as they are, in the same shape.
  Recomputed stored(const std::string& business_id) {
    Recomputed out;
    for (const auto& r : sql("SELECT branch_id, day, sales_kobo, profit_kobo, sales_count, "
                             "expenses_kobo FROM analytics_days WHERE business_id = $1",
                             {business_id})) {
      // The values follow the field order of Totals, which matches the column order of the query,
      // so neither can be reordered alone.
      Totals t{num(r[2]), num(r[3]), num(r[4]), num(r[5])};
      // A stored day may be left at zero once its only expense is taken back. recompute() makes no
      // entry for such a day, so it is dropped here to let the maps match.
      if (t != Totals{}) out.days[{*r[0], *r[1]}] = t;
    }
    for (const auto& r : sql("SELECT branch_id, method, total_kobo FROM analytics_methods "
                             "WHERE business_id = $1",
                             {business_id})) {
      out.methods[{*r[0], *r[1]}].sales = num(r[2]);
    }
    for (const auto& r : sql("SELECT branch_id, day, item_id, quantity_q, revenue_kobo "
                             "FROM analytics_items WHERE business_id = $1",
                             {business_id})) {
      // Quantity stays in quarters and revenue in kobo, the same pair that recompute() adds up.
      out.items[{*r[0], *r[1], *r[2]}] = {num(r[3]), num(r[4])};
    }
    for (const auto& r : sql("SELECT branch_id, category, amount_kobo FROM "
                             "analytics_expense_categories WHERE business_id = $1",
                             {business_id})) {
      // An expense taken back out leaves its category at 0, as if never spent on.
      if (num(r[2]) != 0) out.expense_categories[{*r[0], *r[1]}] = num(r[2]);
    }
    return out;
  }

  static void expect_same(const Recomputed& want, const Recomputed& got) {
    // Four separate checks, none of which stops the test, so a failure shows which of the tables
    // differ.
    EXPECT_EQ(got.days, want.days);
    EXPECT_EQ(got.methods, want.methods);
    EXPECT_EQ(got.items, want.items);
    EXPECT_EQ(got.expense_categories, want.expense_categories);
  }

  // Two branches, several days either side of the Lagos midnight, every way
  // of paying, line and order discounts, quarter quantities and expenses.
  void mixed_history() {
    // The second branch is made first because Water is stocked there and later sales name it.
    // Everything is created on the 15th before the clock goes back to the 1st, and the clock is
    // left at 00:05 Lagos time on the 16th, which callers then treat as today.
    second_ = add_branch("Yaba");
    std::string cola = make_item("Cola");
    std::string malt = make_item("Malt");
    std::string water = make_item("Water", second_);
    json debtor = {{"customerName", "Ada Obi"}, {"customerPhone", "0803 222 3333"}};

    set_clock(utc_ms(2026, 12, 1, 9));
    sell(biz_.first_branch_id, {line(cola, 2.25, "carton", 12000, 150.75)});
    sell(second_, {line(water, 7, "piece", 1050.30)},
         {{"paymentMethod", "bank"}, {"globalDiscount", 20}});
    spend(biz_.first_branch_id, "Fuel", 450000, "2026-12-01");

    set_clock(utc_ms(2026, 12, 10, 23, 15));  // already the 11th in Lagos
    // The split has to cover the sale: a carton at 12,000 and 3.5 pieces at 1,050.30, which is
    // 3,676.05, make 15,676.05, the same as 10,000 cash plus 5,676.05 by bank.
    sell(biz_.first_branch_id, {line(cola, 1, "carton", 12000), line(malt, 3.5, "piece", 1050.30)},
         {{"paymentMethod", "bank"},
          {"isSplitPayment", true},
          {"splitPayment", {{"cash", 10000}, {"bank", 5676.05}}}});
    json partial = debtor;
    partial.update({{"paymentMethod", "partial"}, {"amountPaid", 500}});
    // Four pieces come to 4,201.20, less 1.30 is 4,199.90, of which 500 is paid. The sales figure
    // takes the full total, not the part paid.
    sell(biz_.first_branch_id, {line(malt, 4, "piece", 1050.30, 1.30)}, partial);
    spend(second_, "Rent", 12000000, "2026-12-11");
    spend(biz_.first_branch_id, "Fuel", 99, "2026-12-11");

    set_clock(utc_ms(2026, 12, 15, 22, 10));
    json debt = debtor;
    debt.update({{"paymentMethod", "debt"}, {"globalDiscount", 1000.01}});
    // Line and order discounts meet here: 21,000 − 5 + 2,100.60 = 23,095.60, less 1,000.01 leaves
    // 22,095.59, all of it owed.
    sell(second_, {line(water, 1.75, "carton", 12000, 5), line(water, 2, "piece", 1050.30)}, debt);
    // A quarter of 1,050.30 is 262.575, which falls between two kobo. amount() gives (105,030 + 2)
    // / 4 = 26,258, so the half goes up and the line is ₦262.58; truncating would be a kobo short.
    sell(biz_.first_branch_id, {line(malt, 0.25, "piece", 1050.30)});
    spend(biz_.first_branch_id, "Wages", 2500000, "2026-12-15");

    set_clock(utc_ms(2026, 12, 15, 23, 5));  // Wednesday the 16th in Lagos
    sell(biz_.first_branch_id, {line(cola, 3, "piece", 1050.30, 0.30)});
    sell(second_, {line(water, 1, "carton", 12000)}, {{"paymentMethod", "bank"}});
  }

  // An empty email here is how set_clock() knows that no one has registered yet.
  Registered biz_;
  std::string token_;
  std::string category_;
  std::string second_;
  int expenses_ = 0;
};

TEST_F(AnalyticsApi, ASaleAt2330UtcCountsOnTheNextLagosDay) {
  std::string cola = make_item("Cola");
  // 22:40 UTC: 23:40 on the 15th in Lagos.
  json before = sell(biz_.first_branch_id, {line(cola, 2, "piece", 1050.30)});
  set_clock(utc_ms(2026, 12, 15, 23, 30));  // 00:30 on the 16th in Lagos
  json after = sell(biz_.first_branch_id, {line(cola, 3, "piece", 1050.30, 10)});

  // Read at 00:30 local time, when the UTC date is still the 15th; "today" must already be the
  // 16th and leave out the sale made at 23:40.
  json d = get("dashboard")["data"];
  // 3 × 1,050.30 − 10 sold for what cost 3 × 800.
  EXPECT_EQ(d["todaySales"], 3140.90);
  EXPECT_EQ(d["todayProfit"], 740.90);
  EXPECT_EQ(d["todayCount"], 1);
  // Seven days, oldest first, so index 6 is today and index 0 is six days back. A day without
  // sales is still listed, with a total of 0.
  ASSERT_EQ(d["weeklyTrends"].size(), 7u);
  EXPECT_EQ(d["weeklyTrends"][6],
            (json{{"name", "Wed"}, {"date", "2026-12-16"}, {"total", 3140.90}}));
  EXPECT_EQ(d["weeklyTrends"][5],
            (json{{"name", "Tue"}, {"date", "2026-12-15"}, {"total", 2100.60}}));
  EXPECT_EQ(d["weeklyTrends"][0], (json{{"name", "Thu"}, {"date", "2026-12-10"}, {"total", 0}}));
  EXPECT_EQ(d["itemCount"], 1);
  EXPECT_EQ(d["categoryDistribution"], (json::array({{{"name", "Drinks"}, {"value", 1}}})));
  ASSERT_EQ(d["topSellingItems"].size(), 1u);
  // The top sellers cover both days, so the two sales add up: 2 + 3 pieces, and 2,100.60 +
  // 3,140.90 = 5,241.50.
  EXPECT_EQ(d["topSellingItems"][0],
            (json{{"id", cola}, {"name", "Cola"}, {"quantitySold", 5}, {"revenue", 5241.50}}));

  // The history keeps showing when each sale was stored.
  EXPECT_EQ(api_->get("/api/v1/sales/" + before.value("_id", ""), token_).body["data"]["createdAt"],
            before["createdAt"]);
  json report = get("sales-report?from=2026-12-15&to=2026-12-16")["data"];
  // Both ends of the range are included and days run forward. The 15th made 2,100.60 − 2 × 800 =
  // 500.60, and the 16th the same figures as the dashboard.
  EXPECT_EQ(report["days"],
            (json::array(
                {{{"date", "2026-12-15"}, {"sales", 2100.60}, {"profit", 500.60}, {"count", 1}},
                 {{"date", "2026-12-16"}, {"sales", 3140.90}, {"profit", 740.90}, {"count", 1}}})));
  EXPECT_EQ(report["totalSales"], 5241.50);
  EXPECT_EQ(report["salesCount"], 2);
  EXPECT_FALSE(after.empty());
}

TEST_F(AnalyticsApi, AReplayedSaleCountsAtTheMomentItWasRungUpWithinTheWeekBeforeReceipt) {
  std::string cola = make_item("Cola");
  set_clock(utc_ms(2026, 12, 16, 8, 0));  // 09:00 on the 16th in Lagos
  const int64_t now = utc_ms(2026, 12, 16, 8, 0);
  struct Case {
    const char* what;
    int64_t sold_at;
    const char* counts_on;
  };
  // Cases run in order, and the row checks after the loop depend on it. Six days and 23 hours
  // before 08:00 UTC on the 16th is 09:00 UTC on the 9th, still inside seven days. A time eight
  // days old or ahead of the clock is set aside, and the sale counts on the day it arrived.
  const Case cases[] = {
      {"rung up at 23:50 yesterday in Lagos", utc_ms(2026, 12, 15, 22, 50), "2026-12-15"},
      {"rung up six days and 23 hours ago", now - 6 * kDayMs - 23 * kHourMs, "2026-12-09"},
      {"rung up eight days ago", now - 8 * kDayMs, "2026-12-16"},
      {"rung up ahead of the service's clock", now + 2 * kHourMs, "2026-12-16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json before = get("sales-report?from=2026-12-01&to=2026-12-16")["data"];
    sell(biz_.first_branch_id, {line(cola, 1, "piece", 1050.30)}, {{"soldAt", iso(c.sold_at)}});
    json after = get("sales-report?from=2026-12-01&to=2026-12-16")["data"];
    // Compares each day's count before and after the one sale, so sales from earlier cases cancel
    // out. The sale must add 1 to its own day and 0 to the rest.
    for (size_t i = 0; i < after["days"].size(); ++i) {
      bool that_day = after["days"][i]["date"] == c.counts_on;
      EXPECT_EQ(after["days"][i]["count"].get<int>() - before["days"][i]["count"].get<int>(),
                that_day ? 1 : 0)
          << after["days"][i]["date"];
    }
  }
  // The moment is kept with the sale; the time it was stored stays beside it.
  auto rows =
      sql("SELECT sold_at, created_at FROM sales WHERE business_id = $1 ORDER BY "
          "invoice_seq",
          {biz_.business_id});
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(num(rows[0][0]), utc_ms(2026, 12, 15, 22, 50));
  EXPECT_GE(num(rows[0][1]), now);
  // For the too-old and the too-early case the two times are equal: the moment sent was replaced
  // by the time of storing. For the one ahead of the clock this is what tells, since its own day
  // would have been the 16th anyway.
  EXPECT_EQ(num(rows[2][0]), num(rows[2][1]));
  EXPECT_EQ(num(rows[3][0]), num(rows[3][1]));
}

TEST_F(AnalyticsApi, ReportsEqualSumsWorkedOutFromTheStoredSalesAndExpenses) {
  mixed_history();
  Recomputed want = recompute(biz_.business_id);
  // A floor on the history, so that the comparisons below cannot pass on next to nothing.
  // mixed_history() gives eight pairs of branch and day: the 1st, 11th, 15th and 16th in each of
  // two branches.
  ASSERT_GE(want.days.size(), 6u);

  // Runs twice, once for the whole business and once for the second branch alone. Each pass folds
  // the branch out of the keys, keeping only matching entries, before asking the routes the same
  // question.
  for (const std::optional<std::string>& branch :
       {std::optional<std::string>{}, std::optional<std::string>{second_}}) {
    SCOPED_TRACE(branch.value_or("every branch"));
    std::map<std::string, Totals> by_day;
    std::map<std::string, int64_t> by_method;
    std::map<std::string, int64_t> by_category;
    Totals all;
    for (const auto& [key, t] : want.days) {
      if (branch && std::get<0>(key) != *branch) continue;
      Totals& d = by_day[std::get<1>(key)];
      d.sales += t.sales;
      d.profit += t.profit;
      d.count += t.count;
      d.expenses += t.expenses;
      all.sales += t.sales;
      all.profit += t.profit;
      all.count += t.count;
      all.expenses += t.expenses;
    }
    for (const auto& [key, t] : want.methods) {
      if (!branch || std::get<0>(key) == *branch) by_method[std::get<1>(key)] += t.sales;
    }
    for (const auto& [key, v] : want.expense_categories) {
      if (!branch || std::get<0>(key) == *branch) by_category[std::get<1>(key)] += v;
    }

    std::string query = branch ? "?branchId=" + *branch : "";
    json r = get("aggregated-reports" + query);
    // Net profit is subtracted in kobo and converted once. Comparing the whole object also fails
    // on a field too many or too few.
    EXPECT_EQ(r["summary"], (json{{"totalGrossSales", naira(all.sales)},
                                  {"totalExpenses", naira(all.expenses)},
                                  {"totalNetProfit", naira(all.profit - all.expenses)},
                                  {"salesCount", all.count}}));
    // Thirty days, newest first and ending today: 16 December back to 17 November.
    ASSERT_EQ(r["dailyData"].size(), 30u);
    EXPECT_EQ(r["dailyData"][0]["date"], "2026-12-16");
    EXPECT_EQ(r["dailyData"][29]["date"], "2026-11-17");
    for (const auto& d : r["dailyData"]) {
      // Indexing the map gives zero totals for a day without entries, which is what the report
      // must show for it.
      const Totals t = by_day[d.value("date", "")];
      EXPECT_EQ(d, (json{{"date", d["date"]},
                         {"sales", naira(t.sales)},
                         {"expenses", naira(t.expenses)},
                         {"profit", naira(t.profit - t.expenses)}}));
    }
    ASSERT_EQ(r["monthlyData"].size(), 12u);
    // All of the history lies in December 2026, so the newest month and the single year must both
    // equal the full sums, and November must be all zeros.
    EXPECT_EQ(r["monthlyData"][0], (json{{"month", "2026-12"},
                                         {"sales", naira(all.sales)},
                                         {"expenses", naira(all.expenses)},
                                         {"profit", naira(all.profit - all.expenses)}}));
    EXPECT_EQ(r["monthlyData"][1],
              (json{{"month", "2026-11"}, {"sales", 0}, {"expenses", 0}, {"profit", 0}}));
    EXPECT_EQ(r["monthlyData"][11]["month"], "2026-01");
    // The three-month list must be the first three entries of the twelve-month one, not figures
    // worked out separately.
    EXPECT_EQ(r["quarterly3Data"],
              json(std::vector<json>(r["monthlyData"].begin(), r["monthlyData"].begin() + 3)));
    EXPECT_EQ(r["quarterly6Data"].size(), 6u);
    EXPECT_EQ(r["yearlyData"], (json::array({{{"year", 2026},
                                              {"sales", naira(all.sales)},
                                              {"expenses", naira(all.expenses)},
                                              {"profit", naira(all.profit - all.expenses)}}})));

    json methods = json::array();
    // Amounts are stored negated so that a plain ascending sort puts the largest first and settles
    // equal amounts by name. The sign is turned back when the list is written out.
    std::vector<std::pair<int64_t, std::string>> ranked;
    ranked.reserve(by_method.size());
    for (const auto& [name, v] : by_method) ranked.emplace_back(-v, name);
    std::sort(ranked.begin(), ranked.end());
    for (const auto& [v, name] : ranked) methods.push_back({{"name", name}, {"value", naira(-v)}});
    EXPECT_EQ(r["paymentMethods"], methods);
    json categories = json::array();
    ranked.clear();
    ranked.reserve(by_category.size());
    for (const auto& [name, v] : by_category) ranked.emplace_back(-v, name);
    std::sort(ranked.begin(), ranked.end());
    for (const auto& [v, name] : ranked) {
      categories.push_back({{"name", name}, {"value", naira(-v)}});
    }
    EXPECT_EQ(r["expenseCategories"], categories);

    json dash = get("dashboard" + query)["data"];
    const Totals today = by_day["2026-12-16"];
    EXPECT_EQ(dash["todaySales"], naira(today.sales));
    // The dashboard's profit leaves expenses out, unlike the profit in dailyData above.
    EXPECT_EQ(dash["todayProfit"], naira(today.profit));
    EXPECT_EQ(dash["todayCount"], today.count);
    for (const auto& d : dash["weeklyTrends"]) {
      EXPECT_EQ(d["total"], naira(by_day[d.value("date", "")].sales)) << d;
    }
  }
  // Every kind of payment was sold, so every name shows up over the business.
  std::set<std::string> names;
  json everything = get("aggregated-reports");
  for (const auto& m : everything["paymentMethods"]) names.insert(m["name"]);
  // Checked over the whole business because the second branch alone has only bank and debt sales.
  EXPECT_EQ(names, (std::set<std::string>{"Bank Transfer", "Cash", "Debt", "Partial", "Split"}));
}

TEST_F(AnalyticsApi, StoredTotalsEqualAFullRecomputationAndAreRebuiltTheSameFromHistory) {
  mixed_history();
  // Another business's sales stay in its own totals.
  Registered other = register_business("other");
  std::string other_item;
  {
    // make_item() and sell() fall back on token_, so the other owner's token is swapped in for
    // these calls and back out after. The clock must not be moved in between, as set_clock() would
    // put the first owner's token in its place.
    std::swap(token_, other.owner.access);
    other_item = make_item("Bread", other.first_branch_id);
    sell(other.first_branch_id, {line(other_item, 2, "piece", 1050.30)});
    std::swap(token_, other.owner.access);
  }
  Recomputed want = recompute(biz_.business_id);
  expect_same(want, stored(biz_.business_id));
  expect_same(recompute(other.business_id), stored(other.business_id));

  // An expense taken back out leaves the totals as if it had never been.
  service_->store().write([&](storage::Tx& tx) {
    storage::ExpenseRow e;
    e.business_id = biz_.business_id;
    e.branch_id = second_;
    e.category = "Rent";
    e.amount_kobo = 12000000;
    e.date = "2026-12-11";
    domain::count_expense(tx, e, -1);
  });
  // count_expense() with −1 changes only the totals, so the row is marked deleted separately for
  // recompute() to skip it. The values passed above must match the Rent expense of mixed_history()
  // for the two sides to agree.
  sql("UPDATE expenses SET deleted_at = 1 WHERE category = 'Rent'");
  expect_same(recompute(biz_.business_id), stored(biz_.business_id));

  // A database from before the totals: its history fills them the same way.
  sql("DROP TABLE analytics_days");
  sql("DROP TABLE analytics_methods");
  sql("DROP TABLE analytics_items");
  sql("DROP TABLE analytics_expense_categories");
  // With the tables gone, the record that this family was set up has to go too, so that the
  // restart creates and fills them again. Rent stays deleted in the history and must stay out of
  // the rebuilt totals.
  sql("DELETE FROM family_migrations WHERE family = 'analytics'");
  restart([](app::Options&) {});
  Recomputed rebuilt = stored(biz_.business_id);
  expect_same(recompute(biz_.business_id), rebuilt);
}

TEST_F(AnalyticsApi, StaffTiedToABranchSeeThatBranchAloneAndOthersChooseAny) {
  mixed_history();
  // Both members are added after mixed_history(), whose clock moves renew the owner's token alone.
  Session tied =
      add_staff(biz_, "tied@figures.ng", "SHOP_ATTENDANT", {{"view_reports", true}}, second_);
  Session roaming =
      add_staff(biz_, "roaming@figures.ng", "BRANCH_MANAGER", {{"view_reports", true}});
  Recomputed want = recompute(biz_.business_id);
  // The expected sales come from the raw rows: one branch when given, the whole business when not.
  auto sales_of = [&](const std::optional<std::string>& branch) {
    int64_t sum = 0;
    for (const auto& [key, t] : want.days) {
      if (!branch || std::get<0>(key) == *branch) sum += t.sales;
    }
    return naira(sum);
  };
  struct Case {
    const char* who;
    std::string token;
    std::string query;
    int status;
    std::optional<std::string> covers;
  };
  // A tied member who asks for nothing gets their own branch, not the whole business. Naming
  // another real branch is forbidden with 403, while a branch the business does not have is not
  // found, 404, even for the owner. `covers` matters only for the rows that expect 200.
  const Case cases[] = {
      {"tied, nothing asked", tied.access, "", 200, second_},
      {"tied, own branch", tied.access, "?branchId=" + second_, 200, second_},
      {"tied, another branch", tied.access, "?branchId=" + biz_.first_branch_id, 403, {}},
      {"untied, nothing asked", roaming.access, "", 200, std::nullopt},
      {"untied, a branch", roaming.access, "?branchId=" + biz_.first_branch_id, 200,
       biz_.first_branch_id},
      {"owner, unknown branch", token_, "?branchId=no-such-branch", 404, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    json r = get("aggregated-reports" + c.query, c.status, c.token);
    get("dashboard" + c.query, c.status, c.token);
    get("sales-report" + c.query, c.status, c.token);
    if (c.status == 200) {
      EXPECT_EQ(r["summary"]["totalGrossSales"], sales_of(c.covers));
    } else {
      EXPECT_FALSE(r.value("message", "").empty()) << r;
    }
  }
  // The item count follows the branch too: Water is the second branch's only item.
  EXPECT_EQ(get("dashboard", 200, tied.access)["data"]["itemCount"], 1);
  // The owner's count spans both branches: Cola, Malt and Water.
  EXPECT_EQ(get("dashboard")["data"]["itemCount"], 3);
}

TEST_F(AnalyticsApi, EachRouteAnswersOnlyThoseWithItsRight) {
  struct Case {
    const char* who;
    std::string role;
    json permissions;
    int dashboard;
    int reports;
  };
  // view_reports opens all three routes, while view_analytics opens the dashboard alone. A
  // manager's role grants nothing by itself.
  const Case cases[] = {
      {"no rights", "SHOP_ATTENDANT", json::object(), 403, 403},
      {"sales history only", "SHOP_ATTENDANT", {{"view_sales_history", true}}, 403, 403},
      {"analytics", "SHOP_ATTENDANT", {{"view_analytics", true}}, 200, 403},
      {"reports", "SHOP_ATTENDANT", {{"view_reports", true}}, 200, 200},
      {"manager without rights", "BRANCH_MANAGER", json::object(), 403, 403},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    // The counter keeps the emails distinct, since every case adds a member to the same business.
    Session s =
        add_staff(biz_, "staff" + std::to_string(++n) + "@figures.ng", c.role, c.permissions);
    json d = get("dashboard", c.dashboard, s.access);
    get("aggregated-reports", c.reports, s.access);
    get("sales-report", c.reports, s.access);
    if (c.dashboard == 403) {
      EXPECT_FALSE(d.value("message", "").empty()) << d;
    }
  }
  get("dashboard", 200, token_);
  get("aggregated-reports", 200, token_);
  EXPECT_EQ(api_->get("/api/v1/analytics/dashboard").status, 401);
}

TEST_F(AnalyticsApi, AnotherBusinesssFiguresNeverAppear) {
  mixed_history();
  Registered other = register_business("quiet");
  json d = get("dashboard", 200, other.owner.access)["data"];
  EXPECT_EQ(d["todaySales"], 0);
  EXPECT_EQ(d["todayCount"], 0);
  EXPECT_EQ(d["itemCount"], 0);
  EXPECT_EQ(d["topSellingItems"], json::array());
  EXPECT_EQ(d["categoryDistribution"], json::array());
  json r = get("aggregated-reports", 200, other.owner.access);
  EXPECT_EQ(
      r["summary"],
      (json{
          {"totalGrossSales", 0}, {"totalExpenses", 0}, {"totalNetProfit", 0}, {"salesCount", 0}}));
  EXPECT_EQ(r["paymentMethods"], json::array());
  EXPECT_EQ(r["expenseCategories"], json::array());
  // The current year is listed even for a business that has sold nothing.
  EXPECT_EQ(r["yearlyData"].size(), 1u);
  // Naming the first business's branch finds nothing.
  get("dashboard?branchId=" + second_, 404, other.owner.access);
  get("aggregated-reports?branchId=" + biz_.first_branch_id, 404, other.owner.access);
}

TEST_F(AnalyticsApi, TopSellersAreTheWeeksMostSoldFiveByQuantityThenRevenueThenName) {
  // Ids are kept in the order of the names, so ids[0] is Fanta and ids[5] is Tea. Tea sells 50
  // pieces but before the week, so it would head the list if the window were wrong.
  std::vector<std::string> ids;
  for (const char* name : {"Fanta", "Cola", "Malt", "Water", "Juice", "Tea"}) {
    ids.push_back(make_item(name));
  }
  set_clock(utc_ms(2026, 12, 7, 12));  // eight days back: outside the week
  sell(biz_.first_branch_id, {line(ids[5], 50, "piece", 1050.30)});
  set_clock(utc_ms(2026, 12, 12, 12));
  sell(biz_.first_branch_id, {line(ids[0], 2, "piece", 1050.30), line(ids[1], 2, "piece", 1050.30),
                              line(ids[2], 1.25, "piece", 1050.30)});
  set_clock(utc_ms(2026, 12, 15, 22, 45));
  // Water sells 0.75 of a carton for 9,000, the highest revenue of all, and still comes last:
  // quantity ranks first and counts units as sold, not the pieces inside. Malt adds 1.25 pieces at
  // 1,312.88 and one at 1,000.30, giving 2.25 and 2,313.18. Cola and Fanta tie on both figures, so
  // the name decides.
  sell(biz_.first_branch_id,
       {line(ids[3], 0.75, "carton", 12000), line(ids[4], 1, "piece", 1050.30),
        line(ids[2], 1, "piece", 1050.30, 50)});
  json top = get("dashboard")["data"]["topSellingItems"];
  std::vector<std::tuple<std::string, double, double>> got;
  for (const auto& t : top) got.emplace_back(t["name"], t["quantitySold"], t["revenue"]);
  EXPECT_EQ(got, (std::vector<std::tuple<std::string, double, double>>{{"Malt", 2.25, 2313.18},
                                                                       {"Cola", 2, 2100.60},
                                                                       {"Fanta", 2, 2100.60},
                                                                       {"Juice", 1, 1050.30},
                                                                       {"Water", 0.75, 9000}}));
}

TEST_F(AnalyticsApi, ASalesReportRefusesABadRange) {
  struct Case {
    std::string query;
    int status;
  };
  // Refused are a reversed range, a day that does not exist, text that is no date, and a range
  // over 366 days with both ends counted. A single day is a valid range.
  const Case cases[] = {
      {"from=2026-12-10&to=2026-12-09", 400},
      {"from=2026-02-30&to=2026-03-01", 400},
      {"from=yesterday", 400},
      {"from=2025-12-15&to=2026-12-16", 400},  // 367 days
      {"from=2025-12-16&to=2026-12-16", 200},  // 366 days
      {"from=2026-12-16&to=2026-12-16", 200},
  };
  for (const Case& c : cases) {
    json r = get("sales-report?" + c.query, c.status);
    if (c.status == 400) {
      EXPECT_FALSE(r.value("message", "").empty()) << c.query << r;
    }
  }
  // Without dates the report covers thirty days ending on the local today, which is the 15th here
  // as the clock stands at 23:40 in Lagos.
  json fallback = get("sales-report")["data"];
  EXPECT_EQ(fallback["from"], "2026-11-16");
  EXPECT_EQ(fallback["to"], "2026-12-15");
  EXPECT_EQ(fallback["days"].size(), 30u);
}

}  // namespace
}  // namespace mv::test
