// The expiry watch (/inventory/expiry, /inventory/expiry/summary), the stock
// value (/inventory/analytics/stock) and the selling analytics
// (/sales/analytics/available-items) against a real service and database, on
// a clock set beside the Lagos midnight: the expiry windows at their edges,
// the searches, the figures against sums worked out here from the stored
// items and sale lines, the date filter, rights and tenancy.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>

#include "test_support.h"

namespace mv::test {
namespace {

constexpr int64_t kHourMs = 3600000;
// A day can be a fixed 24 hours here because Lagos keeps UTC+1 all year, with no summer time that
// would make a day shorter or longer.
constexpr int64_t kDayMs = 24 * kHourMs;

// Turns a UTC calendar moment into Unix milliseconds, the unit of the test clock. For 15 December
// 2026 at 23:30 it takes that day's midnight and adds 1410 minutes, which is 84,600,000 ms.
int64_t utc_ms(int y, unsigned m, unsigned d, int hour, int minute = 0) {
  using namespace std::chrono;
  auto midnight = sys_days{year{y} / month{m} / std::chrono::day{d}};
  return duration_cast<milliseconds>(midnight.time_since_epoch()).count() +
         (hour * 60 + minute) * int64_t{60000};
}

// The Lagos (UTC+1) calendar day `offset` days after the one of `ms`, worked
// out with the standard calendar rather than the service's own arithmetic.
std::string lagos_day(int64_t ms, int offset = 0) {
  using namespace std::chrono;
  // Moving the moment one hour forward lets UTC calendar arithmetic read it as Lagos local time:
  // 23:30 UTC on the 15th becomes 00:30 on the 16th, so offset 0 gives "2026-12-16" and offset -1
  // gives "2026-12-15".
  auto local = sys_time<milliseconds>{milliseconds{ms + kHourMs}};
  // The offset is added to a count of days before the split into year, month and day, so month and
  // year ends carry over: 16 December 2026 plus 31 days gives 16 January 2027.
  year_month_day ymd{floor<days>(local) + days{offset}};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return buf;
}

// Writes a UTC timestamp for a sale's soldAt. The milliseconds are printed as a fixed ".000", so a
// value that is not a whole second loses its fraction; the callers here pass whole minutes.
std::string iso(int64_t ms) {
  using namespace std::chrono;
  auto t = sys_time<milliseconds>{milliseconds{ms}};
  auto day = floor<days>(t);
  year_month_day ymd{day};
  hh_mm_ss hms{t - day};
  char buf[40];
  // The casts to long long make the arguments match %lld, since the integer type behind the chrono
  // counts differs between platforms.
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02lld:%02lld:%02lld.000Z",
                static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()), static_cast<long long>(hms.hours().count()),
                static_cast<long long>(hms.minutes().count()),
                static_cast<long long>(hms.seconds().count()));
  return buf;
}

// Reads an integer column from a sql() row. NULL becomes 0, so a missing value enters the sums as
// nothing instead of throwing.
int64_t num(const std::optional<std::string>& v) { return v ? std::stoll(*v) : 0; }
// Kobo from a JSON number of naira, exactly (the wire carries two decimals at most).
int64_t kobo(const json& naira) { return std::llround(naira.get<double>() * 100); }
// Quarters from a JSON number of pieces.
int64_t quarters(const json& pieces) { return std::llround(pieces.get<double>() * 4); }
// `q` quarters at `price` kobo per whole unit, half up as the service rounds.
int64_t amount(int64_t q, int64_t price) { return (q * price + 2) / 4; }

// Collects the ids as a set, so comparisons ignore the order of the rows; order has to be checked
// separately. A row without "_id" adds an empty string, which makes the comparison with real ids
// fail.
std::set<std::string> ids(const json& rows) {
  std::set<std::string> out;
  for (const auto& r : rows) out.insert(r.value("_id", ""));
  return out;
}

// Gives the tests one registered business, its owner's token and a "Drinks" category, on a clock
// the test moves by hand. The helpers act as that owner and in the first branch unless told
// otherwise, and those that write check for a 201 themselves, so a test can go straight on to the
// figures.
class StockFiguresApi : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // 23:30 UTC on Tuesday 15 December 2026: already 00:30 on the 16th in Lagos.
    set_clock(utc_ms(2026, 12, 15, 23, 30));
    // Registered after the clock is set, so the owner's first token is issued at the test's own
    // time. The set_clock call above skips its sign-in because biz_ has no email yet.
    biz_ = register_business("stock");
    token_ = biz_.owner.access;
    // This is the category's id, not its name. Items that send it are expected to be reported
    // under "Drinks", while other text in the same field comes back as it was sent.
    drinks_ = api_->post("/api/v1/categories/business", {{"name", "Drinks"}}, token_)
                  .body["data"]
                  .value("_id", "");
  }

  // Moves the clock to an absolute time and signs the owner in again, so that later requests carry
  // a token issued at the new time. Sessions of staff or of other businesses are not renewed; a
  // test that moves the clock must sign those in itself.
  void set_clock(int64_t ms) {
    // The step may be negative: the expiry test goes back an hour this way.
    clock_.advance_ms(ms - clock_.now_ms());
    if (!biz_.email.empty()) biz_.owner.access = token_ = login(biz_.email, kStrongPassword).access;
  }

  // Takes the fields by value because it may fill in the branch. A refused item fails the test but
  // does not stop it, and the id returned is then empty. The default branch belongs to biz_ even
  // when another token is passed, so items of another business need their own branchId.
  std::string add_item(json fields, const std::string& token = "") {
    if (!fields.contains("branchId")) fields["branchId"] = biz_.first_branch_id;
    Reply r = api_->post("/api/v1/inventory", fields, token.empty() ? token_ : token);
    EXPECT_EQ(r.status, 201) << r.raw;
    return r.body["data"].value("_id", "");
  }

  // An empty token stands for the owner's, so this helper cannot be used to send a request without
  // signing in.
  Reply get(const std::string& path, const std::string& token = "") {
    return api_->get("/api/v1" + path, token.empty() ? token_ : token);
  }

  // Prices and the discount are in naira, while the database columns read later are in kobo. The
  // discount applies once to the whole line, not to each unit.
  static json line(const std::string& item_id, double quantity, const std::string& package,
                   double price, double discount = 0) {
    return {{"itemId", item_id},
            {"quantity", quantity},
            {"packageType", package},
            {"sellingPrice", price},
            {"discount", discount}};
  }

  // NOLINTNEXTLINE(performance-unnecessary-value-param): a braced line becomes a list here.
  void sell(json lines, const json& extra = json::object(), const std::string& branch = "") {
    Reply r =
        api_->post("/api/v1/sales",
                   cash_sale(branch.empty() ? biz_.first_branch_id : branch, lines, extra), token_);
    EXPECT_EQ(r.status, 201) << r.raw;
  }

  Registered biz_;
  // Kept equal to biz_.owner.access: both are replaced together when the clock moves.
  std::string token_;
  std::string drinks_;
};

// Stores one item on either side of each window's edge, builds the expected set of ids for each
// range from the table, then holds the summary counters and the filtered lists against the same
// sets. The clock is then moved back over the Lagos midnight to show that the day count follows
// Lagos and not UTC.
TEST_F(StockFiguresApi, ExpiryWindowsCountLagosDaysAtTheirEdges) {
  int64_t now = clock_.now_ms();
  struct Case {
    int offset;  // days after today in Lagos
    std::set<std::string> ranges;
  };
  // The windows nest and include their last day: day 7 is still in "1w" and day 8 is not. An item
  // that expires today is not expired yet. Months are plain blocks of 30 days: day 31 from 16
  // December is 16 January, one calendar month on, and it already falls outside "1m". Day 91 is in
  // no window but still counts under "all".
  const std::vector<Case> table = {
      {-1, {"expired"}},
      {0, {"1w", "2w", "1m", "2m", "3m"}},
      {7, {"1w", "2w", "1m", "2m", "3m"}},
      {8, {"2w", "1m", "2m", "3m"}},
      {14, {"2w", "1m", "2m", "3m"}},
      {15, {"1m", "2m", "3m"}},
      {30, {"1m", "2m", "3m"}},
      {31, {"2m", "3m"}},
      {60, {"2m", "3m"}},
      {61, {"3m"}},
      {90, {"3m"}},
      {91, {}},
  };
  std::map<std::string, std::set<std::string>> expected;  // range -> item ids
  std::map<std::string, int> offset_of;
  // Filled in table order and later compared with the order of the list, so the table's offsets
  // must stay ascending when a row is added.
  std::vector<std::string> soonest_first;
  for (const auto& c : table) {
    std::string id = add_item({{"name", "Milk " + std::to_string(c.offset)},
                               {"totalQuantity", 5},
                               {"batchNumber", "B" + std::to_string(c.offset)},
                               {"expiryDate", lagos_day(now, c.offset)}});
    offset_of[id] = c.offset;
    soonest_first.push_back(id);
    expected["all"].insert(id);
    for (const auto& r : c.ranges) expected[r].insert(id);
  }
  // Not monitored: no date.
  std::string undated = add_item({{"name", "Salt"}, {"totalQuantity", 5}});

  Reply summary = get("/inventory/expiry/summary");
  ASSERT_EQ(summary.status, 200) << summary.raw;
  const std::map<std::string, std::string> counters = {
      {"all", "totalMonitored"},  {"expired", "expired"},     {"1w", "expiringIn1Week"},
      {"2w", "expiringIn2Weeks"}, {"1m", "expiringIn1Month"}, {"2m", "expiringIn2Months"},
      {"3m", "expiringIn3Months"}};
  for (const auto& [range, counter] : counters) {
    SCOPED_TRACE(range);
    // The default of -1 makes a missing counter fail; with 0 it would pass unnoticed wherever the
    // expected set is empty.
    EXPECT_EQ(summary.body.value(counter, -1), static_cast<int>(expected[range].size()));
    // The limit of 100 keeps all twelve items on one page, so the ids can be compared as a whole
    // set.
    Reply list = get("/inventory/expiry?limit=100&range=" + range);  // "all" is the same as none
    ASSERT_EQ(list.status, 200) << list.raw;
    EXPECT_EQ(ids(list.body["data"]), expected[range]);
    EXPECT_EQ(list.body["meta"].value("total", -1), static_cast<int>(expected[range].size()));
    for (const auto& row : list.body["data"]) {
      // The default is -999 because -1 is a real answer here, for the item that expired yesterday.
      EXPECT_EQ(row.value("daysRemaining", -999), offset_of[row.value("_id", "")]);
      EXPECT_EQ(row.value("batchNumber", ""),
                "B" + std::to_string(offset_of[row.value("_id", "")]));
      EXPECT_TRUE(row.contains("totalQuantity") && row.contains("branchId"));
    }
  }
  Reply all = get("/inventory/expiry?limit=100");
  std::vector<std::string> order;
  for (const auto& row : all.body["data"]) order.push_back(row["_id"]);
  EXPECT_EQ(order, soonest_first);
  // The undated item is stored with stock like the others, so its absence comes from the missing
  // date alone.
  EXPECT_FALSE(ids(all.body["data"]).count(undated));

  // An hour earlier Lagos is still on the 15th: every item has one more day.
  set_clock(now - kHourMs);
  Reply before = get("/inventory/expiry?limit=100");
  for (const auto& row : before.body["data"]) {
    EXPECT_EQ(row.value("daysRemaining", -999), offset_of[row.value("_id", "")] + 1);
  }
  // The item dated the 15th now expires today, with 0 days left, so nothing counts as expired any
  // more.
  EXPECT_EQ(get("/inventory/expiry/summary").body.value("expired", -1), 0);

  // Paged like the stock list.
  Reply page = get("/inventory/expiry?page=2&limit=5");
  // Twelve items at five per page make pages of 5, 5 and 2, so page 2 is full and the last page is
  // 3.
  EXPECT_EQ(page.body["data"].size(), 5U);
  // The whole meta object is compared, so an extra or renamed field fails as well as a wrong
  // number.
  EXPECT_EQ(page.body["meta"],
            json({{"total", table.size()}, {"page", 2}, {"lastPage", 3}, {"limit", 5}}));
}

// Three items share one expiry date, ten days ahead, and differ in name, batch, barcode, category
// and branch, so each query can be tied to the field that matched. None of them is sent with a
// quantity, yet they are expected in the list.
TEST_F(StockFiguresApi, ExpiryListSearchesNameBatchAndBarcodeAndFilters) {
  std::string day = lagos_day(clock_.now_ms(), 10);
  std::string yoghurt = add_item({{"name", "Yoghurt"},
                                  {"batchNumber", "LOT-77A"},
                                  {"barcode", "5901234123457"},
                                  {"category", drinks_},
                                  {"expiryDate", day}});
  std::string cheese =
      add_item({{"name", "Cheese 50%"}, {"batchNumber", "C_1"}, {"expiryDate", day}});
  std::string branch2 =
      api_->post("/api/v1/branches", {{"branchName", "Ikeja"}, {"location", "Ikeja"}}, token_)
          .body["data"]["_id"];
  std::string bread = add_item({{"name", "Bread"}, {"branchId", branch2}, {"expiryDate", day}});
  struct Case {
    std::string query;
    std::set<std::string> expected;
  };
  // The row "e_5" is the telling one for wildcards: "Cheese 50%" contains "e 5", which an
  // underscore standing for any character would match, so the empty answer shows that it is taken
  // literally. The barcode row matches digits from the middle of the code, not from its start.
  const std::vector<Case> table = {
      {"search=lot-77", {yoghurt}},    // batch, any case
      {"search=12341234", {yoghurt}},  // barcode
      {"search=YOG", {yoghurt}},       // name
      {"search=50%25", {cheese}},      // '%' is a character, not a wildcard
      {"search=C_", {cheese}},         // so is '_'
      {"search=e_5", {}},              // '_' matches no other character
      {"search=zzz", {}},
      {"category=" + drinks_, {yoghurt}},
      {"branchId=" + branch2, {bread}},
      {"branchId=" + biz_.first_branch_id, {yoghurt, cheese}},
      {"search=&range=", {yoghurt, cheese, bread}},  // empty values are left out
  };
  for (const auto& c : table) {
    Reply r = get("/inventory/expiry?" + c.query);
    ASSERT_EQ(r.status, 200) << c.query << ": " << r.raw;
    EXPECT_EQ(ids(r.body["data"]), c.expected) << c.query;
  }
  // Ten days ahead lies inside the two-week window and outside the one-week one. The total of 1
  // shows that the branch filter reaches the summary too, as three items are monitored in the
  // whole business.
  Reply summary = get("/inventory/expiry/summary?branchId=" + branch2);
  EXPECT_EQ(summary.body.value("totalMonitored", -1), 1);
  EXPECT_EQ(summary.body.value("expiringIn2Weeks", -1), 1);
  EXPECT_EQ(summary.body.value("expiringIn1Week", -1), 0);
}

TEST_F(StockFiguresApi, BadRangesAndDatesAreRefused) {
  // Range names must match in case as well as in spelling. A date has to be a real day written
  // year first with no time part: 30 February has the right form but does not exist. A period that
  // ends before it starts is refused, not answered with an empty list.
  for (const std::string path :
       {"/inventory/expiry?range=4w", "/inventory/expiry?range=EXPIRED",
        "/sales/analytics/available-items?startDate=2026-02-30",
        "/sales/analytics/available-items?endDate=15-12-2026",
        "/sales/analytics/available-items?startDate=2026-12-10&endDate=2026-12-09",
        "/sales/analytics/available-items?startDate=2026-12-10T00:00:00Z"}) {
    Reply r = get(path);
    EXPECT_EQ(r.status, 400) << path << ": " << r.raw;
    EXPECT_TRUE(r.body["message"].is_string() && !r.body["message"].get<std::string>().empty())
        << path;
  }
}

// Sends four adjustments in turn to one expired item as a member of staff who has manage_expiry
// but was given no inventory right. After each answer the owner reads the stock back, so a refusal
// that still changed the quantity would show.
TEST_F(StockFiguresApi, ExpiryManagersMayWriteOffButNotAdjustOtherwise) {
  std::string item = add_item({{"name", "Old milk"},
                               {"totalQuantity", 12},
                               {"expiryDate", lagos_day(clock_.now_ms(), -3)}});
  Session keeper = add_staff(biz_, "keeper@stock.ng", "SHOP_ATTENDANT",
                             {{"view_expiry", true}, {"manage_expiry", true}});
  struct Case {
    json body;
    int status;
    double stock_after;
  };
  // The rows run in order against the same item, so the accepted write-off has to stay last; the
  // rows before it expect the full 12. The third and fourth rows are both resets and differ in
  // quantity and reason: setting the stock to 4 after a count is refused, while clearing it as
  // expired is allowed.
  const std::vector<Case> table = {
      {{{"adjustmentType", "increase"}, {"quantity", 5}, {"reason", "New stock received"}},
       403,
       12},
      {{{"adjustmentType", "decrease"}, {"quantity", 12}, {"reason", "Theft/Loss"}}, 403, 12},
      {{{"adjustmentType", "reset"}, {"quantity", 4}, {"reason", "Physical count correction"}},
       403,
       12},
      {{{"adjustmentType", "reset"}, {"quantity", 0}, {"reason", "Marked as removed (expired)"}},
       201,
       0},
  };
  for (const auto& c : table) {
    Reply r = api_->post("/api/v1/inventory/" + item + "/adjust-stock", c.body, keeper.access);
    EXPECT_EQ(r.status, c.status) << c.body.dump() << ": " << r.raw;
    Reply after = get("/inventory/" + item + "/details");
    EXPECT_EQ(after.body["data"].value("totalQuantity", -1.0), c.stock_after) << c.body.dump();
  }
  Reply history = get("/inventory/" + item + "/history");
  // One entry after four attempts shows that refused adjustments leave no history, and that the
  // opening stock of 12 is not recorded as an adjustment either.
  ASSERT_EQ(history.body["data"].size(), 1U);
  EXPECT_EQ(history.body["data"][0].value("reason", ""), "Marked as removed (expired)");
  // Without manage_expiry the write-off is refused as before.
  Session viewer = add_staff(biz_, "viewer@stock.ng", "SHOP_ATTENDANT", {{"view_expiry", true}});
  EXPECT_EQ(
      api_->post("/api/v1/inventory/" + item + "/adjust-stock", table.back().body, viewer.access)
          .status,
      403);
}

// Checks the stock report twice over: each item and the totals are worked out again from the
// stored rows with integer arithmetic, and one value is looked up in the raw answer to see how it
// is written.
TEST_F(StockFiguresApi, StockValueAddsUpTheStoredItemsExactly) {
  struct Case {
    const char* name;
    double quantity;
    double buying;  // per piece
    bool in_stock;
  };
  // Beans are 10 quarters at 333 kobo: (3330 + 2) / 4 gives 833 kobo, or 8.33 naira. Oil is 31
  // quarters at 1 kobo, 7.75 kobo in all, which becomes 8. Garri has no stock and must be left
  // out. Sugar brings a value of 99,999,990,000 naira, to show that large sums stay exact.
  const std::vector<Case> table = {
      {"Rice", 120, 1250.5, true}, {"Beans", 2.5, 3.33, true},  // 832.5 kobo: rounds half up
      {"Garri", 0, 900, false},    {"Oil", 7.75, 0.01, true},  {"Sugar", 1000000, 99999.99, true},
  };
  for (const auto& c : table) {
    // Rice sends the id of a stored category and the others send free text, so the report has to
    // deal with both in one field.
    add_item({{"name", c.name},
              {"category", std::string(c.name) == "Rice" ? drinks_ : "Loose text"},
              {"totalQuantity", c.quantity},
              {"buyingPricePerPiece", c.buying}});
  }
  add_item({{"name", "No category"}, {"totalQuantity", 3}, {"buyingPricePerPiece", 10}});
  // Another business's stock never counts.
  Registered other = register_business("other");
  Reply foreign = api_->post("/api/v1/inventory",
                             {{"name", "Foreign"},
                              {"branchId", other.first_branch_id},
                              {"totalQuantity", 50},
                              {"buyingPricePerPiece", 10}},
                             other.owner.access);
  ASSERT_EQ(foreign.status, 201);

  Reply r = get("/inventory/analytics/stock");
  ASSERT_EQ(r.status, 200) << r.raw;
  // The same figures from the stored rows.
  int64_t total_q = 0;
  int64_t total_kobo = 0;
  std::map<std::string, std::tuple<int64_t, int64_t, int64_t>> rows;  // id -> q, price, value
  // Quantities are stored as whole quarters of a piece and prices as whole kobo, which keeps this
  // sum free of floating point.
  for (const auto& s : sql("SELECT id, total_quantity_q, piece_buying_kobo FROM inventory_items "
                           "WHERE business_id = $1 AND deleted_at IS NULL AND total_quantity_q > 0",
                           {biz_.business_id})) {
    int64_t q = num(s[1]);
    // Each item's value is rounded before it is added, so the total equals the sum of the values
    // shown; rounding just once at the end could differ by some kobo.
    int64_t v = amount(q, num(s[2]));
    rows[*s[0]] = {q, num(s[2]), v};
    total_q += q;
    total_kobo += v;
  }
  // Rice, Beans, Oil, Sugar and the item without a category; Garri is filtered out by its zero
  // quantity.
  EXPECT_EQ(rows.size(), 5U);
  const json& summary = r.body["summary"];
  EXPECT_EQ(summary.value("itemsCount", -1), 5);
  EXPECT_EQ(quarters(summary["totalQuantity"]), total_q);
  EXPECT_EQ(kobo(summary["totalBuyingValue"]), total_kobo);
  ASSERT_EQ(r.body["items"].size(), rows.size());
  for (const auto& item : r.body["items"]) {
    // at() throws for an id that is not among the stored rows, so an unexpected item fails the
    // test.
    auto [q, price, value] = rows.at(item.value("_id", ""));
    EXPECT_EQ(quarters(item["quantity"]), q);
    EXPECT_EQ(kobo(item["buyingPrice"]), price);
    EXPECT_EQ(kobo(item["sumBuyingPrice"]), value);
    std::string name = item.value("name", "");
    // A category id is reported as the category's name, free text is returned unchanged, and no
    // category gives an empty string. The default "?" tells a missing field from an empty one.
    EXPECT_EQ(item.value("category", "?"), name == "Rice"          ? "Drinks"
                                           : name == "No category" ? ""
                                                                   : "Loose text");
  }
  // kobo() rounds, so it would hide a value such as 8.3300000001. Searching the raw text pins the
  // two decimals, and the closing brace also requires this to be the last field of the item.
  EXPECT_NE(r.raw.find("\"sumBuyingPrice\":8.33}"), std::string::npos) << r.raw;  // Beans
}

// Places sales on both sides of the Lagos midnight, changes the buying prices afterwards, and
// compares the report for several date filters with sums made from the stored sale lines. Two
// figures are also written out by hand at the end, so the test does not rest on its own query
// alone.
TEST_F(StockFiguresApi, SellingAnalyticsAddUpTheStoredLinesAndKeepPastProfit) {
  int64_t now = clock_.now_ms();
  std::string cola = add_item({{"name", "Cola"},
                               {"category", drinks_},
                               {"totalQuantity", 1000},
                               {"quantityInCarton", 50},
                               {"itemsPerCarton", 12},
                               {"piecesPerCarton", 12},
                               {"buyingPricePerCarton", 9000},
                               {"sellingPricePerCarton", 12000},
                               {"buyingPricePerPiece", 800},
                               {"sellingPricePerPiece", 1050.30}});
  std::string soap = add_item({{"name", "Soap"},
                               {"totalQuantity", 100},
                               {"buyingPricePerPiece", 333.33},
                               {"sellingPricePerPiece", 500}});
  // Lagos day D is the 16th; its first and last moments, and the day before.
  std::string today = lagos_day(now);
  std::string yesterday = lagos_day(now, -1);
  int64_t midnight = utc_ms(2026, 12, 15, 23, 0);  // 00:00 on the 16th in Lagos
  // Sold exactly at midnight, so it belongs to the 16th: the start of a day is inside that day.
  sell({line(cola, 2, "carton", 12000, 500), line(cola, 3.5, "piece", 1050.30)},
       {{"soldAt", iso(midnight)}});
  sell({line(soap, 1.25, "piece", 500)}, {{"soldAt", iso(midnight - 60000)}});  // 23:59 the 15th
  // No soldAt is sent here, so the service dates this sale itself.
  sell({line(soap, 3, "piece", 500, 10)});
  // The items' buying prices change afterwards: past profit stays.
  ASSERT_EQ(api_->patch("/api/v1/inventory/" + cola,
                        {{"buyingPricePerPiece", 1}, {"buyingPricePerCarton", 1}}, token_)
                .status,
            200);

  // Expected figures per item over the lines of sales in [from, to), from the
  // stored rows.
  auto expected = [&](int64_t from, int64_t to) {
    std::map<std::string, std::tuple<int64_t, int64_t, int64_t>> out;  // q pieces, amount, profit
    for (const auto& l : sql("SELECT l.item_id, l.package_type, l.quantity_q, l.selling_kobo, "
                             "l.discount_kobo, l.buying_kobo, i.carton_items_per_q, s.sold_at "
                             "FROM sale_lines l JOIN sales s ON s.id = l.sale_id "
                             "JOIN inventory_items i ON i.id = l.item_id "
                             "WHERE s.business_id = $1",
                             {biz_.business_id})) {
      int64_t at = num(l[7]);
      if (at < from || at >= to) continue;
      int64_t q = num(l[2]);
      // Carton lines are converted to pieces, still in quarters. Two cartons are 8 quarters, and
      // with 12 pieces held as 48 quarters the result is (8 * 48 + 2) / 4 = 96 quarters, or 24
      // pieces.
      int64_t pieces = *l[1] == "carton" ? (q * num(l[6]) + 2) / 4 : q;
      // The discount is taken off after rounding, once per line: two cartons at 1,200,000 kobo
      // less 50,000 leave 2,350,000.
      int64_t line_amount = amount(q, num(l[3])) - num(l[4]);
      // The first line of an item creates its entry with three zeros, and later lines add to it.
      auto& [sq, sa, sp] = out[*l[0]];
      sq += pieces;
      sa += line_amount;
      // The cost comes from the buying price stored with the line, per carton or per piece as it
      // was sold. Two cartons cost 1,800,000 kobo, which leaves a profit of 550,000.
      sp += line_amount - amount(q, num(l[5]));
    }
    return out;
  };
  int64_t day_start = midnight;
  struct Case {
    std::string query;
    int64_t from;
    int64_t to;
  };
  // An end date includes its whole day, so its limit is the next midnight. Yesterday's filter
  // finds just the 1.25 pieces of soap sold at 23:59, and a start date of tomorrow must give an
  // empty list with zero totals. All sales are in the first branch, so that filter gives the same
  // figures as none.
  const std::vector<Case> table = {
      {"", INT64_MIN, INT64_MAX},
      {"?startDate=" + today + "&endDate=" + today, day_start, day_start + kDayMs},
      {"?startDate=" + yesterday + "&endDate=" + yesterday, day_start - kDayMs, day_start},
      {"?endDate=" + yesterday, INT64_MIN, day_start},
      {"?startDate=" + today, day_start, INT64_MAX},
      {"?startDate=" + lagos_day(now, 1), day_start + kDayMs, INT64_MAX},
      {"?branchId=" + biz_.first_branch_id, INT64_MIN, INT64_MAX},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.query);
    Reply r = get("/sales/analytics/available-items" + c.query);
    ASSERT_EQ(r.status, 200) << r.raw;
    auto want = expected(c.from, c.to);
    ASSERT_EQ(r.body["items"].size(), want.size());
    int64_t q = 0;
    int64_t a = 0;
    int64_t p = 0;
    // Starts at the largest value so that the first item passes the order check; equal amounts are
    // allowed to follow one another.
    int64_t last_amount = INT64_MAX;
    for (const auto& item : r.body["items"]) {
      auto [wq, wa, wp] = want.at(item.value("_id", ""));
      EXPECT_EQ(quarters(item["quantitySold"]), wq);
      EXPECT_EQ(kobo(item["sumAmount"]), wa);
      EXPECT_EQ(kobo(item["sumProfit"]), wp);
      EXPECT_LE(wa, last_amount);  // largest amount first
      last_amount = wa;
      q += wq;
      a += wa;
      p += wp;
      bool is_cola = item["_id"] == cola;
      EXPECT_EQ(item.value("name", ""), is_cola ? "Cola" : "Soap");
      EXPECT_EQ(item.value("category", "?"), is_cola ? "Drinks" : "");
      // This is the item's selling price per piece, also for cola, which was partly sold by the
      // carton at 12,000 naira.
      EXPECT_EQ(kobo(item["sellingPrice"]), is_cola ? 105030 : 50000);
    }
    EXPECT_EQ(r.body["summary"].value("itemsCount", -1), static_cast<int>(want.size()));
    EXPECT_EQ(quarters(r.body["summary"]["totalQuantitySold"]), q);
    EXPECT_EQ(kobo(r.body["summary"]["totalSalesAmount"]), a);
    EXPECT_EQ(kobo(r.body["summary"]["totalProfit"]), p);
  }
  // Cola's profit as sold: 2 cartons (24,000 - 500 - 18,000) and 3.5 pieces
  // (3,676.05 - 2,800), whatever its prices say now.
  Reply all = get("/sales/analytics/available-items");
  for (const auto& item : all.body["items"]) {
    if (item["_id"] == cola) {
      EXPECT_EQ(kobo(item["sumProfit"]), 550000 + 87605);
      // In quarters: 24 pieces from the two cartons, and 14 quarters for the 3.5 loose pieces.
      EXPECT_EQ(quarters(item["quantitySold"]), 4 * 24 + 14);
    }
  }
}

// Tries each of the four routes with six kinds of user, then with another business's branch, and
// last as staff tied to one branch. The other business holds a similar item and sale, so records
// that leaked across would show both in the raw text and in the totals.
TEST_F(StockFiguresApi, EveryRouteChecksRightsAndTenancy) {
  std::string item = add_item({{"name", "Tea"},
                               {"totalQuantity", 10},
                               {"buyingPricePerPiece", 100},
                               {"sellingPricePerPiece", 150},
                               {"expiryDate", lagos_day(clock_.now_ms(), 2)}});
  sell({line(item, 1, "piece", 150)});
  // "nobody" is a branch manager given no rights here, which shows that the role alone does not
  // open these reports. "stock" may manage the inventory, and that does not open them either.
  std::map<std::string, std::string> tokens = {
      {"owner", token_},
      {"nobody", add_staff(biz_, "nobody@stock.ng", "BRANCH_MANAGER").access},
      {"expiry", add_staff(biz_, "exp@stock.ng", "SHOP_ATTENDANT", {{"view_expiry", true}}).access},
      {"analytics",
       add_staff(biz_, "ana@stock.ng", "SHOP_ATTENDANT", {{"view_analytics", true}}).access},
      {"fashion",
       add_staff(biz_, "fash@stock.ng", "SHOP_ATTENDANT", {{"view_fashion_analytics", true}})
           .access},
      {"stock",
       add_staff(biz_, "stk@stock.ng", "SHOP_ATTENDANT", {{"manage_inventory", true}}).access},
  };
  // Lists who may read each route; a user not named in a row must get a 403. The fashion analytics
  // right opens the selling figures but not the stock value.
  const std::vector<std::pair<std::string, std::set<std::string>>> table = {
      {"/inventory/expiry", {"owner", "expiry"}},
      {"/inventory/expiry/summary", {"owner", "expiry"}},
      {"/inventory/analytics/stock", {"owner", "analytics"}},
      {"/sales/analytics/available-items", {"owner", "analytics", "fashion"}},
  };
  Registered other = register_business("tenant");
  std::string foreign_branch = other.first_branch_id;
  Reply foreign_item = api_->post("/api/v1/inventory",
                                  {{"name", "Foreign tea"},
                                   {"branchId", foreign_branch},
                                   {"totalQuantity", 10},
                                   {"buyingPricePerPiece", 100},
                                   {"sellingPricePerPiece", 150},
                                   {"expiryDate", lagos_day(clock_.now_ms(), 2)}},
                                  other.owner.access);
  ASSERT_EQ(foreign_item.status, 201);
  std::string foreign_id = foreign_item.body["data"]["_id"];
  ASSERT_EQ(api_->post("/api/v1/sales",
                       cash_sale(foreign_branch, json::array({line(foreign_id, 2, "piece", 150)})),
                       other.owner.access)
                .status,
            201);
  for (const auto& [path, allowed] : table) {
    for (const auto& [who, token] : tokens) {
      int want = allowed.count(who) ? 200 : 403;
      EXPECT_EQ(get(path, token).status, want) << who << " " << path;
    }
    // Another business's branch is unknown here; its records never appear.
    std::string foreign_query = path;
    foreign_query += "?branchId=" + foreign_branch;
    EXPECT_EQ(get(foreign_query).status, 404) << path;
    Reply mine = get(path);
    // The raw body is searched for both the id and the name, so a leak is caught in whatever field
    // it appears.
    EXPECT_EQ(mine.raw.find(foreign_id), std::string::npos) << path;
    EXPECT_EQ(mine.raw.find("Foreign"), std::string::npos) << path;
  }
  EXPECT_EQ(get("/inventory/expiry/summary").body.value("totalMonitored", -1), 1);
  EXPECT_EQ(get("/inventory/analytics/stock").body["summary"].value("itemsCount", -1), 1);
  // The other business sold two pieces, so mixing the two would give 3 here.
  EXPECT_EQ(get("/sales/analytics/available-items").body["summary"].value("totalQuantitySold", -1),
            1);
  // Staff tied to a branch see their own branch only.
  std::string branch2 =
      api_->post("/api/v1/branches", {{"branchName", "Ajah"}, {"location", "Ajah"}}, token_)
          .body["data"]["_id"];
  Session tied = add_staff(biz_, "tied@stock.ng", "SHOP_ATTENDANT",
                           {{"view_expiry", true}, {"view_analytics", true}}, branch2);
  for (const auto& [path, allowed] : table) {
    // A sister branch of the same business answers 403, whereas the other business's branch above
    // answers 404.
    EXPECT_EQ(get(path + "?branchId=" + biz_.first_branch_id, tied.access).status, 403) << path;
    // Without a branch in the query the request still succeeds, but it is confined to the new
    // branch, which has no items, so the tea must be absent.
    Reply own = get(path, tied.access);
    EXPECT_EQ(own.status, 200) << path;
    EXPECT_EQ(own.raw.find(item), std::string::npos) << path;
  }
  // The write-off of another business's item is a 404, and changes nothing.
  EXPECT_EQ(api_->post("/api/v1/inventory/" + foreign_id + "/adjust-stock",
                       {{"adjustmentType", "reset"}, {"quantity", 0}, {"reason", "x"}}, token_)
                .status,
            404);
  // Ten pieces less the two sold: the refused reset left the stock alone.
  EXPECT_EQ(api_->get("/api/v1/inventory/" + foreign_id + "/details", other.owner.access)
                .body["data"]
                .value("totalQuantity", -1.0),
            8);
}

}  // namespace
}  // namespace mv::test
