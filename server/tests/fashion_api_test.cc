// The fashion module: its own stock, a sale that is stored as a general sale,
// tailoring orders that move one stage at a time, clients with their
// measurement records, and the rights and tenancy of every route.
#include <algorithm>
#include <cmath>
#include <functional>

#include "test_support.h"

namespace mv::test {
namespace {

const std::string kApi = "/api/v1/fashion";

// Sums are kept in whole kobo and turned into naira last, so 250050 goes out as 2500.5. Adding up
// naira as doubles would let binary rounding into totals that the server compares to the kobo.
double naira(int64_t kobo) { return static_cast<double>(kobo) / 100.0; }
// A unit price in kobo times a quantity in quarters, to the kobo (half up).
int64_t times(int64_t unit_kobo, int64_t quarters) { return (unit_kobo * quarters + 2) / 4; }

// A stock item as the tests know it: the id the server gave it and the details it was created
// with. It is not read back later, so after a PATCH this copy keeps the old name and prices.
struct Item {
  std::string id;
  std::string name;
  std::string category;
  std::string unit;
  int64_t buy = 0;  // kobo
  int64_t sell = 0;
};

// One line of a sale still to be built. `item` is a plain pointer, so the Item has to outlive the
// use of the line. `quarters` counts quarter units: 4 is one yard or piece, 10 is 2.5. `discount`
// comes off the whole line, not off each unit.
struct Line {
  const Item* item;
  int64_t quarters;
  int64_t discount = 0;  // kobo
};

// A sale body whose every amount adds up; `extra` replaces or adds members.
json sale_body(const std::vector<Line>& lines, const std::string& method,
               const json& extra = json::object()) {
  json items = json::array();
  int64_t total = 0, profit = 0, discount = 0;
  for (const auto& l : lines) {
    // With 5 quarters bought at 300000 kobo, sold at 450000 and 10000 off, the amount is 562500 -
    // 10000 = 552500, the cost 375000 and the profit 177500. The profit starts from the discounted
    // amount, so a discount lowers both.
    int64_t amount = times(l.item->sell, l.quarters) - l.discount;
    int64_t line_profit = amount - times(l.item->buy, l.quarters);
    items.push_back({{"inventoryId", l.item->id},
                     {"name", l.item->name},
                     {"category", l.item->category},
                     {"quantity", static_cast<double>(l.quarters) / 4.0},
                     {"unit", l.item->unit},
                     {"buyingPrice", naira(l.item->buy)},
                     {"sellingPrice", naira(l.item->sell)},
                     {"discount", naira(l.discount)},
                     {"amount", naira(amount)},
                     {"profit", naira(line_profit)}});
    // The totals add the lines' already rounded figures. Rounding one grand total instead could
    // differ: two lines of 187537.5 kobo are sent as 187538 each, 375076 together, while the
    // unrounded sum is 375075.
    total += amount;
    profit += line_profit;
    discount += l.discount;
  }
  json body = {{"items", items},
               {"totalAmount", naira(total)},
               {"totalProfit", naira(profit)},
               {"totalDiscount", naira(discount)},
               {"paymentMethod", method}};
  // update() replaces top-level members whole, so an `extra` with its own "items" would drop the
  // lines built above. No total is worked out again afterwards.
  body.update(extra);
  return body;
}

// A valid record around the given values, with a fixed day in the past. It has no customerId: a
// caller adds one for the /measurements route and leaves it out when the record is nested in a new
// client.
json record(const json& values, const json& extra = json::object()) {
  json body = {{"name", "Kaftan"}, {"unit", "in"}, {"takenOn", "2024-03-01"}, {"values", values}};
  body.update(extra);
  return body;
}

// Keeps the order of the rows and any duplicates, so comparing the result checks the sorting of a
// list as well as its contents.
std::vector<std::string> names(const json& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r.value("name", ""));
  return out;
}

// Takes ordered_json because the default nlohmann::json holds an object's keys sorted, which would
// hide the order the server wrote them in.
std::vector<std::string> keys_of(const nlohmann::ordered_json& object) {
  std::vector<std::string> out;
  for (const auto& [key, value] : object.items()) out.push_back(key);
  return out;
}

// The helpers go through the API with the token they are given, so that token decides which
// business is written or read. A test with two businesses has to pass the matching one each time.
class FashionApi : public ServiceTest {
 protected:
  // `quantity` is in whole units, unlike Line::quarters, while `buy` and `sell` are kobo and are
  // sent as naira. The status is checked with EXPECT because the ASSERT macros of GoogleTest need
  // a function that returns void, so a failure here does not end the test.
  Item add_item(const std::string& token, const std::string& name, const std::string& category,
                const std::string& unit, double quantity, int64_t buy, int64_t sell) {
    Reply r = api_->post(kApi + "/inventory",
                         {{"name", name},
                          {"category", category},
                          {"unit", unit},
                          {"quantity", quantity},
                          {"buyingPrice", naira(buy)},
                          {"sellingPrice", naira(sell)}},
                         token);
    EXPECT_EQ(r.status, 201) << r.raw;
    return {r.body["data"].value("_id", ""), name, category, unit, buy, sell};
  }

  // The item's stock as the list reads it; -1 when it is not listed.
  double stock_of(const std::string& token, const std::string& id) {
    // Reads the list without filters, which includes archived items, so stock can still be read
    // after archiving. It is a single page at the default limit of 200; an item beyond that would
    // read as -1.
    json rows = api_->get(kApi + "/inventory", token).body["data"];
    for (const auto& r : rows) {
      if (r.value("_id", "") == id) return r.value("quantity", -1.0);
    }
    return -1;
  }

  std::string add_client(const std::string& token, const std::string& name,
                         const std::string& phone = "", const std::string& email = "") {
    Reply r = api_->post(kApi + "/customers", {{"name", name}, {"phone", phone}, {"email", email}},
                         token);
    EXPECT_EQ(r.status, 201) << r.raw;
    return r.body["data"].value("_id", "");
  }

  // The client must belong to the token's business, or the route answers 404. The order starts at
  // order_received, and as no dueDate is sent it reads back as null.
  std::string add_order(const std::string& token, const std::string& client_id) {
    Reply r = api_->post(kApi + "/orders",
                         {{"customerId", client_id},
                          {"description", "Agbada, three pieces"},
                          {"totalAmount", 45000},
                          {"deposit", 20000}},
                         token);
    EXPECT_EQ(r.status, 201) << r.raw;
    return r.body["data"].value("_id", "");
  }

  int64_t sales_count(const std::string& token) {
    // The typed default sets the type value() returns and marks a reply that has no total, so a
    // failed request cannot pass for zero sales.
    return api_->get("/api/v1/sales", token).body["meta"].value("total", int64_t{-1});
  }
};

// The steps share one stock, so a sale added in between shifts the later figures. The fabric goes
// from 10 to 7.5 to 2.5 yards, the agbada from 5 to 4 to 0 pieces.
TEST_F(FashionApi, ASaleTakesItsStockOffAndIsStoredAsAGeneralSale) {
  Registered b = register_business("fsale");
  const std::string& t = b.owner.access;
  Item fabric = add_item(t, "Ankara Print", "fabric", "yards", 10, 150000, 250000);
  Item agbada = add_item(t, "Agbada Set", "ready-wear", "pieces", 5, 800000, 1200000);

  // 2.5 yards at ₦2,500 make ₦6,250 and one set makes ₦12,000, which gives the ₦18,250 expected
  // below.
  Reply sold = api_->post(kApi + "/sales", sale_body({{&fabric, 10}, {&agbada, 4}}, "cash"), t);
  ASSERT_EQ(sold.status, 201) << sold.raw;
  json sale = sold.body["data"];
  EXPECT_EQ(sale["transactionNo"], "INV-0001");
  EXPECT_EQ(sale["invoiceNo"], "INV-0001");
  EXPECT_EQ(sale["totalAmount"], 18250.0);
  EXPECT_EQ(sale["customerName"], "Walk-in Customer");
  EXPECT_EQ(stock_of(t, fabric.id), 7.5);
  EXPECT_EQ(stock_of(t, agbada.id), 4.0);

  // In the sales history like any sale, in the business's first branch.
  json listed = api_->get("/api/v1/sales", t).body["data"];
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["paymentMethod"], "cash");
  EXPECT_EQ(listed[0]["branchId"]["_id"], b.first_branch_id) << listed[0];
  json lines = listed[0]["items"];
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["itemId"], fabric.id);
  EXPECT_EQ(lines[0]["quantity"], 2.5);
  EXPECT_EQ(lines[0]["packageType"], "yards");
  // The item holds its category as a bare key; the stored sale line carries that key as `_id`
  // together with a display name.
  EXPECT_EQ(lines[0]["category"], json({{"_id", "fabric"}, {"name", "Fabric"}}));
  EXPECT_EQ(lines[1]["packageType"], "pieces");
  EXPECT_EQ(lines[1]["category"]["name"], "Ready-wear");

  // One yard (₦2,500) a sale: how each method is stored and what it leaves owing.
  struct Case {
    json body;
    const char* stored_as;
    double remaining;  // of the receivable debt; -1: none
    const char* debt_status;
  };
  // Both "transfer" and "card" come back as "bank" and leave no debt. A part payment of ₦1,000 on
  // ₦2,500 leaves ₦1,500; without amountPaid nothing counts as paid, so the full ₦2,500 is owed
  // and the status is UNPAID.
  const std::vector<Case> cases = {
      {sale_body({{&fabric, 4}}, "transfer"), "bank", -1, ""},
      {sale_body({{&fabric, 4}}, "card"), "bank", -1, ""},
      {sale_body({{&fabric, 4}}, "partial", {{"amountPaid", 1000}}), "partial", 1500,
       "PARTIALLY_PAID"},
      {sale_body({{&fabric, 4}}, "partial"), "partial", 2500, "UNPAID"},
      {sale_body({{&fabric, 4}}, "debt"), "debt", 2500, "UNPAID"},
  };
  for (const auto& c : cases) {
    Reply r = api_->post(kApi + "/sales", c.body, t);
    ASSERT_EQ(r.status, 201) << c.body.dump() << " -> " << r.raw;
    EXPECT_EQ(r.body["data"]["paymentMethod"], c.stored_as);
    std::string sale_id = r.body["data"].value("_id", "");
    json debts = api_->get("/api/v1/debts?type=RECEIVABLE", t).body["data"];
    // Debts of earlier cases stay in the list, so the debt is matched by its sale and not by
    // position or count.
    auto debt = std::find_if(debts.begin(), debts.end(),
                             [&](const json& d) { return d.value("saleId", "") == sale_id; });
    if (c.remaining < 0) {
      EXPECT_EQ(debt, debts.end()) << c.stored_as;
      continue;
    }
    ASSERT_NE(debt, debts.end()) << c.body.dump();
    // The debt's amount is the full price of the sale, also when part of it was paid; what was
    // paid shows in remainingAmount alone.
    EXPECT_EQ((*debt)["amount"], 2500.0);
    EXPECT_EQ((*debt)["remainingAmount"], c.remaining);
    EXPECT_EQ((*debt)["status"], c.debt_status);
  }
  // Five sales of one yard each came off 7.5. A sale on credit takes stock just as a paid one
  // does.
  EXPECT_EQ(stock_of(t, fabric.id), 2.5);

  // Selling more than the recorded stock still sells, and the stock stops at 0.
  ASSERT_EQ(api_->post(kApi + "/sales", sale_body({{&agbada, 24}}, "cash"), t).status, 201);
  EXPECT_EQ(stock_of(t, agbada.id), 0.0);

  // A part payment must leave something owing.
  Reply whole =
      api_->post(kApi + "/sales", sale_body({{&fabric, 4}}, "partial", {{"amountPaid", 2500}}), t);
  EXPECT_EQ(whole.status, 400) << whole.raw;
}

// Each case moves one figure of a correct sale by a single kobo. The untouched sale is posted at
// the end, which shows that the refusals came from the changed figure and not from something else
// in the body.
TEST_F(FashionApi, AmountsThatDoNotAddUpToTheKoboAreRefusedAndTakeNoStock) {
  Registered b = register_business("fsum");
  const std::string& t = b.owner.access;
  Item lace = add_item(t, "Swiss Lace", "fabric", "yards", 20, 300000, 450000);
  Item cap = add_item(t, "Fila Cap", "caps", "pieces", 10, 150000, 250050);
  // The cap line falls on a half kobo: 250050 * 3 / 4 = 187537.5, sent as 187538. With the lace
  // line at 552500 the total is 740038 kobo, or ₦7,400.38, so the server has to round each line
  // half up as well to accept this sale.
  const json good = sale_body({{&lace, 5, 10000}, {&cap, 3}}, "cash");

  struct Case {
    const char* what;
    std::function<void(json&)> change;
    const char* names;  // part of the message
  };
  // Rounding comes before the step of one kobo because a figure such as 1875.38 times 100 can land
  // just under the whole number. A plain cast would then lose a kobo and could undo the change.
  auto kobo_more = [](json& v) { v = naira(std::llround(v.get<double>() * 100) + 1); };
  auto kobo_less = [](json& v) { v = naira(std::llround(v.get<double>() * 100) - 1); };
  // A changed line amount no longer fits the total either, yet the message has to name the item,
  // so a line's mismatch must be what gets reported.
  const std::vector<Case> cases = {
      {"a line's amount", [&](json& s) { kobo_more(s["items"][1]["amount"]); }, "Fila Cap"},
      {"a line's profit", [&](json& s) { kobo_less(s["items"][0]["profit"]); }, "Swiss Lace"},
      {"the total amount", [&](json& s) { kobo_more(s["totalAmount"]); }, "total amount"},
      {"the total discount", [&](json& s) { kobo_less(s["totalDiscount"]); }, "total discount"},
      {"the total profit", [&](json& s) { kobo_more(s["totalProfit"]); }, "total profit"},
  };
  for (const auto& c : cases) {
    // Each case works on a fresh copy; otherwise the changes would pile up and the message could
    // name an earlier one.
    json body = good;
    c.change(body);
    Reply r = api_->post(kApi + "/sales", body, t);
    EXPECT_EQ(r.status, 400) << c.what << ": " << r.raw;
    std::string message = r.body.value("message", "");
    EXPECT_NE(message.find("The sale's amounts do not add up:"), std::string::npos) << r.raw;
    EXPECT_NE(message.find(c.names), std::string::npos) << c.what << ": " << message;
  }
  // The stock is read once after all the refusals, so a single one that took stock would show
  // here.
  EXPECT_EQ(stock_of(t, lace.id), 20.0);
  EXPECT_EQ(stock_of(t, cap.id), 10.0);
  EXPECT_EQ(sales_count(t), 0);

  // The same sale with its amounts right goes through.
  ASSERT_EQ(api_->post(kApi + "/sales", good, t).status, 201);
  EXPECT_EQ(stock_of(t, lace.id), 18.75);
}

TEST_F(FashionApi, AnItemOfNoOrAnotherBusinessIsNotFoundAndAnArchivedOneIsNotSold) {
  Registered a = register_business("fitema");
  Registered other = register_business("fitemb");
  Item mine = add_item(a.owner.access, "Adire", "fabric", "yards", 8, 100000, 180000);
  Item theirs = add_item(other.owner.access, "Kente", "fabric", "yards", 8, 100000, 180000);
  // Keeps the prices of a real item and changes the id alone. The amounts still add up, so the
  // refusal can only be about the unknown item.
  Item ghost = theirs;
  ghost.id = "no-such-item";

  // The good line comes first in the sale. The item's stock still being 8 afterwards shows that a
  // bad second line also undoes, or holds back, what the first would have taken.
  for (const Item* stranger : {&theirs, &ghost}) {
    Reply r =
        api_->post(kApi + "/sales", sale_body({{&mine, 4}, {stranger, 4}}, "cash"), a.owner.access);
    EXPECT_EQ(r.status, 404) << r.raw;
  }
  EXPECT_EQ(stock_of(a.owner.access, mine.id), 8.0);
  EXPECT_EQ(stock_of(other.owner.access, theirs.id), 8.0);
  EXPECT_EQ(sales_count(a.owner.access), 0);

  // An archived item still exists for its business, so selling it is a conflict (409) that names
  // the item, unlike the 404 for an item the business does not have.
  ASSERT_EQ(
      api_->patch(kApi + "/inventory/" + mine.id, {{"status", "archived"}}, a.owner.access).status,
      200);
  Reply archived = api_->post(kApi + "/sales", sale_body({{&mine, 4}}, "cash"), a.owner.access);
  EXPECT_EQ(archived.status, 409) << archived.raw;
  EXPECT_NE(archived.body.value("message", "").find("Adire"), std::string::npos) << archived.raw;
  EXPECT_EQ(sales_count(a.owner.access), 0);
}

TEST_F(FashionApi, ALineDiscountTakesItsOwnRight) {
  Registered b = register_business("fdisc");
  Item gele = add_item(b.owner.access, "Gele", "accessories", "pieces", 10, 200000, 350000);
  // The two attendants differ in one right only, so the different answers to the same discounted
  // sale come from that right.
  Session seller = add_staff(b, "fseller@shop.ng", "SHOP_ATTENDANT", {{"create_sales", true}});
  Session trusted = add_staff(b, "ftrusted@shop.ng", "SHOP_ATTENDANT",
                              {{"create_sales", true}, {"apply_single_item_discount", true}});
  // One piece at ₦3,500 less ₦500 is sent as ₦3,000. The sums are correct, which keeps the 403
  // below from being mixed up with a refusal over amounts.
  json discounted = sale_body({{&gele, 4, 50000}}, "cash");

  Reply refused = api_->post(kApi + "/sales", discounted, seller.access);
  EXPECT_EQ(refused.status, 403) << refused.raw;
  EXPECT_EQ(stock_of(b.owner.access, gele.id), 10.0);
  EXPECT_EQ(api_->post(kApi + "/sales", sale_body({{&gele, 4}}, "cash"), seller.access).status,
            201);
  EXPECT_EQ(api_->post(kApi + "/sales", discounted, trusted.access).status, 201);
  // Two sales of one piece went through, one without a discount and one with it: 10 - 1 - 1 = 8.
  // The refused sale took nothing.
  EXPECT_EQ(stock_of(b.owner.access, gele.id), 8.0);
}

// The order of the steps matters: the shoe is archived by the PATCH before the list is queried,
// and the status queries rely on that.
TEST_F(FashionApi, StockIsCheckedListedAndChanged) {
  Registered b = register_business("fstock");
  const std::string& t = b.owner.access;
  add_item(t, "ankara 100% cotton", "fabric", "yards", 12.25, 120000, 200000);
  Item shoe = add_item(t, "Brogue Shoe", "shoes", "pairs", 3, 1500000, 2500000);
  add_item(t, "Oud Perfume", "perfumes", "bottles", 6, 500000, 900000);

  // A body the bad cases start from. Each case sets or removes one member, so a 400 points at that
  // member.
  const json good = {{"name", "Ok"},  {"category", "other"}, {"unit", "pieces"},
                     {"quantity", 1}, {"buyingPrice", 10},   {"sellingPrice", 20}};
  struct Bad {
    const char* field;
    json value;
  };
  // A quantity of 0.3 is not a whole number of quarters, and a price of 1.005 would be 100.5 kobo.
  // Both are refused rather than rounded.
  const std::vector<Bad> bad = {
      {"name", ""},
      {"name", std::string(201, 'x')},
      {"category", "hats"},
      {"unit", ""},
      {"unit", std::string(21, 'u')},
      {"quantity", 0.3},
      {"quantity", -1},
      {"buyingPrice", -5},
      {"sellingPrice", 1.005},
      {"status", "archived"},  // only a change sets the status
  };
  for (const auto& c : bad) {
    json body = good;
    body[c.field] = c.value;
    Reply r = api_->post(kApi + "/inventory", body, t);
    EXPECT_EQ(r.status, 400) << body.dump() << " -> " << r.raw;
    EXPECT_TRUE(r.body.contains("message")) << r.raw;
  }
  for (const char* missing : {"name", "category", "unit", "quantity", "buyingPrice"}) {
    json body = good;
    body.erase(missing);
    EXPECT_EQ(api_->post(kApi + "/inventory", body, t).status, 400) << missing;
  }
  EXPECT_EQ(api_->patch(kApi + "/inventory/" + shoe.id, {{"status", "gone"}}, t).status, 400);
  EXPECT_EQ(api_->patch(kApi + "/inventory/" + shoe.id, {{"name", ""}}, t).status, 400);

  // A PATCH changes the members it is sent and leaves the others: the buying price is still
  // 1500000 kobo, or ₦15,000. The new price of ₦27,500.50 is a whole 2750050 kobo, so it is
  // allowed.
  Reply changed = api_->patch(kApi + "/inventory/" + shoe.id,
                              {{"sellingPrice", 27500.5}, {"status", "archived"}}, t);
  ASSERT_EQ(changed.status, 200) << changed.raw;
  EXPECT_EQ(changed.body["data"]["sellingPrice"], 27500.5);
  EXPECT_EQ(changed.body["data"]["buyingPrice"], 15000.0);
  EXPECT_EQ(changed.body["data"]["id"], shoe.id);

  struct Query {
    const char* query;
    std::vector<std::string> expected;
  };
  // The first case shows that sorting ignores case, as by byte value "B" would come before "a",
  // and that archived items are listed unless a status is asked for. "%25" is an encoded percent
  // sign. It and "_" are matched as plain characters, not as SQL wildcards, so "_" finds nothing
  // here. Filters combine: the only shoe is archived, so active shoes are none.
  const std::vector<Query> queries = {
      {"", {"ankara 100% cotton", "Brogue Shoe", "Oud Perfume"}},
      {"?search=ANKARA", {"ankara 100% cotton"}},
      {"?search=100%25", {"ankara 100% cotton"}},
      {"?search=_", {}},
      {"?category=perfumes", {"Oud Perfume"}},
      {"?status=archived", {"Brogue Shoe"}},
      {"?status=active&category=shoes", {}},
  };
  for (const auto& q : queries) {
    Reply r = api_->get(kApi + "/inventory" + q.query, t);
    ASSERT_EQ(r.status, 200) << q.query << " -> " << r.raw;
    EXPECT_EQ(names(r.body["data"]), q.expected) << q.query;
    EXPECT_EQ(r.body["meta"]["limit"], 200);
  }
  // An unknown filter value is an error and not an empty list, so a misspelt category cannot look
  // like missing stock. A limit of 501 is refused, not cut down.
  for (const char* q : {"?category=hats", "?status=deleted", "?limit=501"}) {
    EXPECT_EQ(api_->get(kApi + "/inventory" + q, t).status, 400) << q;
  }
}

TEST_F(FashionApi, OrdersAreNumberedAndMoveOneStageAtATime) {
  Registered b = register_business("forders");
  const std::string& t = b.owner.access;
  std::string client = add_client(t, "Tunde Bakare", "0803 222 3333", "tunde@mail.ng");

  // The balance is worked out by the server as total less deposit: 30000.5 - 10000 = 20000.5. The
  // body sends no balance.
  Reply first = api_->post(kApi + "/orders",
                           {{"customerId", client},
                            {"description", "Senator suit"},
                            {"totalAmount", 30000.5},
                            {"deposit", 10000},
                            {"dueDate", "2025-01-31"}},
                           t);
  ASSERT_EQ(first.status, 201) << first.raw;
  json order = first.body["data"];
  EXPECT_EQ(order["orderNumber"], "ORD-0001");
  EXPECT_EQ(order["status"], "order_received");
  EXPECT_EQ(order["balance"], 20000.5);
  EXPECT_EQ(order["dueDate"], "2025-01-31");
  EXPECT_EQ(order["customerName"], "Tunde Bakare");
  EXPECT_EQ(order["customerId"]["phone"], "0803 222 3333");
  std::string id = order.value("_id", "");
  // A second order for the same client, so that numbering and newest-first sorting have something
  // to show. It is also the order used for the mid-way jumps further down.
  std::string second = add_order(t, client);
  json orders = api_->get(kApi + "/orders", t).body["data"];
  ASSERT_EQ(orders.size(), 2u);
  EXPECT_EQ(orders[0]["orderNumber"], "ORD-0002") << "newest first";
  EXPECT_EQ(orders[0]["dueDate"], nullptr);

  // The first body has a deposit one kobo above the total, which would make the balance negative.
  // The last has a real day written in a form other than YYYY-MM-DD.
  for (const json& bad :
       {json{{"customerId", client},
             {"description", "x"},
             {"totalAmount", 100},
             {"deposit", 100.01}},
        json{{"customerId", client}, {"description", ""}, {"totalAmount", 100}, {"deposit", 0}},
        json{{"customerId", client}, {"description", "x"}, {"totalAmount", -1}, {"deposit", 0}},
        json{{"customerId", client},
             {"description", "x"},
             {"totalAmount", 100},
             {"deposit", 0},
             {"dueDate", "31/01/2025"}}}) {
    EXPECT_EQ(api_->post(kApi + "/orders", bad, t).status, 400) << bad.dump();
  }
  EXPECT_EQ(api_->post(kApi + "/orders",
                       {{"customerId", "no-such-client"},
                        {"description", "x"},
                        {"totalAmount", 1},
                        {"deposit", 0}},
                       t)
                .status,
            404);

  auto step = [&](const std::string& order_id, const std::string& status) {
    return api_->patch(kApi + "/orders/" + order_id + "/status", {{"status", status}}, t);
  };
  const std::vector<std::string> stages = {
      "order_received", "measurement_taken", "cutting",  "sewing",
      "finishing",      "ready_for_pickup",  "delivered"};
  // Each stage on, one back, and on again.
  for (size_t i = 1; i < stages.size(); ++i) {
    // The steps for i = 2 are cutting, back to measurement_taken, and cutting again. Each round
    // ends on stages[i], which is where the next round starts, so the order is left at delivered.
    for (const auto& to : {stages[i], stages[i - 1], stages[i]}) {
      Reply r = step(id, to);
      ASSERT_EQ(r.status, 200) << to << " -> " << r.raw;
      EXPECT_EQ(r.body["data"]["status"], to);
    }
  }

  // Moving the second order to sewing for a stage in the middle.
  for (size_t i = 1; i <= 3; ++i) ASSERT_EQ(step(second, stages[i]).status, 200);
  struct Jump {
    std::string order_id;
    const char* to;
    const char* message;
  };
  // From the middle the message offers both neighbours, from the last stage only the one before.
  // These refusals rely on the positions left by the two loops above: `second` at sewing and `id`
  // at delivered.
  const std::vector<Jump> jumps = {
      {second, "order_received",
       "An order moves one stage at a time: from Sewing it can go to Finishing or back to "
       "Cutting."},
      {second, "delivered",
       "An order moves one stage at a time: from Sewing it can go to Finishing or back to "
       "Cutting."},
      {id, "finishing",
       "An order moves one stage at a time: from Delivered it can go back to Ready for pickup."},
  };
  for (const auto& j : jumps) {
    Reply r = step(j.order_id, j.to);
    EXPECT_EQ(r.status, 409) << r.raw;
    EXPECT_EQ(r.body["message"], j.message);
  }
  // A new order stands at the first stage, so the message offers only the next one and no way
  // back.
  std::string third = add_order(t, client);
  Reply from_start = step(third, "cutting");
  EXPECT_EQ(from_start.body["message"],
            "An order moves one stage at a time: from Order received it can go to Measurement "
            "taken.");
  // An unknown stage is a bad request (400), while a known stage that is too far away is a
  // conflict (409).
  EXPECT_EQ(step(third, "stitching").status, 400);
  EXPECT_EQ(step("no-such-order", "cutting").status, 404);

  // The same status again is answered and changes nothing.
  json before = api_->get(kApi + "/orders?status=sewing", t).body["data"][0];
  // The clock moves on a minute so that a rewritten updatedAt would differ from the earlier one.
  clock_.advance_ms(60000);
  Reply same = step(second, "sewing");
  ASSERT_EQ(same.status, 200) << same.raw;
  EXPECT_EQ(same.body["data"]["updatedAt"], before["updatedAt"]);

  // A repeated PATCH with its Idempotency-Key moves the order once.
  auto status_entries = [&] {
    // Counts by the total in `meta` and not by the rows, so the page size does not limit the
    // figure.
    return api_->get("/api/v1/audit-logs?action=UPDATE_ORDER_STATUS&limit=100", t)
        .body["meta"]
        .value("total", int64_t{-1});
  };
  int64_t entries = status_entries();
  std::map<std::string, std::string> key = {{"Idempotency-Key", "order-move-7"}};
  Reply once = api_->send("PATCH", kApi + "/orders/" + second + "/status",
                          json{{"status", "finishing"}}, t, key);
  ASSERT_EQ(once.status, 200) << once.raw;
  clock_.advance_ms(60000);
  // Sends the same body under the same key a minute later. The reply must show the first move's
  // updatedAt, and the audit log must have grown by one entry for both requests together.
  Reply again = api_->send("PATCH", kApi + "/orders/" + second + "/status",
                           json{{"status", "finishing"}}, t, key);
  EXPECT_EQ(again.status, 200) << again.raw;
  EXPECT_EQ(again.body["data"]["updatedAt"], once.body["data"]["updatedAt"]);
  EXPECT_EQ(status_entries(), entries + 1);
  json logged = api_->get("/api/v1/audit-logs?action=UPDATE_ORDER_STATUS", t).body["data"][0];
  EXPECT_EQ(logged["module"], "fashion");
  // Only the second order is at finishing: the first was left at delivered and the third never
  // left order_received.
  EXPECT_EQ(api_->get(kApi + "/orders?status=finishing", t).body["data"].size(), 1u);
  EXPECT_EQ(api_->get(kApi + "/orders?status=shipped", t).status, 400);
}

// Each bad record is tried in two places, on its own for an existing client and nested in a new
// one, and the lists are read afterwards to show that neither the record nor the new client was
// stored.
TEST_F(FashionApi, MeasurementsAreCheckedAndAWrongRecordStoresNothing) {
  Registered b = register_business("fmeasure");
  const std::string& t = b.owner.access;
  std::string client = add_client(t, "Ngozi Eze");
  json values = {{"chest", 38.5}, {"waist", 32}};

  struct Case {
    json body;
    const char* message;  // part of it
  };
  // The messages name the value by a readable form of its key: "sleeve_length" is reported as
  // "Sleeve length". 2024-02-30 has the right form but is not a real day, even in a leap year. The
  // 61-letter key is made of allowed characters, so its length alone gets it refused.
  const std::vector<Case> cases = {
      {record({{"chest", 0}}), "Chest must be a positive number."},
      {record({{"chest", -1}}), "Chest must be a positive number."},
      {record({{"chest", "x"}}), "Chest must be a positive number."},
      {record({{"sleeve_length", 500.5}}), "Sleeve length must be at most 500."},
      {record(values, {{"unit", "mm"}}), "Unit must be in or cm."},
      {record(values, {{"takenOn", "2999-01-01"}}), "cannot be in the future"},
      {record(values, {{"takenOn", "2024-02-30"}}), "takenOn"},
      {record(json::object()), "Add at least one measurement."},
      {record({{"chest!", 38}}), "letters, digits, spaces or underscores"},
      {record({{std::string(61, 'a'), 38}}), "letters, digits, spaces or underscores"},
      {record(values, {{"name", ""}}), "name"},
  };
  for (const auto& c : cases) {
    json body = c.body;
    body["customerId"] = client;
    Reply r = api_->post(kApi + "/measurements", body, t);
    EXPECT_EQ(r.status, 400) << body.dump() << " -> " << r.raw;
    // The message is searched in its dumped form, which works whether it is a string or some other
    // JSON value.
    EXPECT_NE(r.body["message"].dump().find(c.message), std::string::npos)
        << c.message << " in " << r.raw;

    // Sent with a new client, the client is refused with it.
    json with_client = {{"name", "Should Not Exist"}, {"measurements", c.body}};
    Reply rc = api_->post(kApi + "/customers", with_client, t);
    EXPECT_EQ(rc.status, 400) << with_client.dump() << " -> " << rc.raw;
  }
  json sixty_one = json::object();
  // Sixty-one values, each fine by itself, so it is their number that is refused.
  for (int i = 0; i < 61; ++i) sixty_one["m" + std::to_string(i)] = 10;
  EXPECT_EQ(
      api_->post(kApi + "/measurements", record(sixty_one, {{"customerId", client}}), t).status,
      400);
  EXPECT_EQ(api_->get(kApi + "/measurements/customer/" + client, t).body["data"].size(), 0u);
  // The new clients sent with bad records must not appear, so a client and its first record are
  // stored together or not at all.
  EXPECT_EQ(names(api_->get(kApi + "/customers", t).body["data"]),
            std::vector<std::string>{"Ngozi Eze"});

  // A change is checked the same way and leaves the record as it was.
  Reply made = api_->post(kApi + "/measurements", record(values, {{"customerId", client}}), t);
  ASSERT_EQ(made.status, 201) << made.raw;
  std::string id = made.body["data"].value("_id", "");
  const std::string record_path = kApi + "/measurements/" + id;
  // A change to an empty set of values is refused too, so a PATCH cannot leave a record without
  // measurements.
  for (const json& bad : {json{{"values", {{"chest", 0}}}}, json{{"unit", "ft"}},
                          json{{"takenOn", "2999-12-31"}}, json{{"values", json::object()}}}) {
    EXPECT_EQ(api_->patch(record_path, bad, t).status, 400) << bad.dump();
  }
  json kept = api_->get(kApi + "/measurements/customer/" + client, t).body["data"][0];
  EXPECT_EQ(kept["values"], values);
  EXPECT_EQ(kept["unit"], "in");
}

TEST_F(FashionApi, MeasurementValuesKeepTheOrderTheyWereTakenIn) {
  Registered b = register_business("forder");
  const std::string& t = b.owner.access;
  // Sent as text: the test's own JSON would sort the keys.
  Reply made = api_->send_raw(
      "POST", kApi + "/customers",
      R"({"name":"Kemi Ade","phone":"0809 000 1111","email":"","measurements":{"name":"Buba",)"
      R"("unit":"cm","takenOn":"2024-05-02","values":{"neck":38,"shoulder":46.5,)"
      R"("Arm length":61,"bust":92}}})",
      t);
  ASSERT_EQ(made.status, 201) << made.raw;
  // Parsed again from the raw text because the reply's `body` is a plain json, whose keys are
  // already sorted.
  auto created = nlohmann::ordered_json::parse(made.raw)["data"];
  std::string client = created.value("_id", "");
  EXPECT_EQ(created["name"], "Kemi Ade");
  EXPECT_EQ(created["measurements"]["customerId"], client);
  // Not in alphabetical order, so a server that sorted the keys would fail the comparison.
  const std::vector<std::string> taken = {"neck", "shoulder", "Arm length", "bust"};
  EXPECT_EQ(keys_of(created["measurements"]["values"]), taken);

  // Newest first: by the day taken, then by when stored.
  Reply older = api_->send_raw("POST", kApi + "/measurements",
                               R"({"customerId":")" + client +
                                   R"(","name":"Iro","unit":"in","takenOn":"2024-01-10",)"
                                   R"("values":{"waist":30,"hip":40}})",
                               t);
  ASSERT_EQ(older.status, 201) << older.raw;
  // The next record has the same takenOn as the first one, so the time of storing has to decide
  // between them. Moving the clock a second gives them different times.
  clock_.advance_ms(1000);
  Reply later = api_->send_raw("POST", kApi + "/measurements",
                               R"({"customerId":")" + client +
                                   R"(","name":"Wrapper","unit":"in","takenOn":"2024-05-02",)"
                                   R"("values":{"zip":9,"hem":3}})",
                               t);
  ASSERT_EQ(later.status, 201) << later.raw;
  Reply listed = api_->get(kApi + "/measurements/customer/" + client, t);
  auto rows = nlohmann::ordered_json::parse(listed.raw)["data"];
  ASSERT_EQ(rows.size(), 3u);
  // Wrapper and Buba share the day 2024-05-02 and Wrapper was stored later. Iro was stored after
  // Buba but taken in January, so it comes last: the day counts before the time of storing.
  EXPECT_EQ(rows[0]["name"], "Wrapper");
  EXPECT_EQ(rows[1]["name"], "Buba");
  EXPECT_EQ(rows[2]["name"], "Iro");
  EXPECT_EQ(keys_of(rows[0]["values"]), (std::vector<std::string>{"zip", "hem"}));
  EXPECT_EQ(keys_of(rows[1]["values"]), taken);

  // A change writes the values in its own order.
  std::string id = rows[2].value("_id", "");
  // The values sent replace the whole set, order included: waist now follows hip, and length is
  // new. The name is not sent and stays.
  Reply changed = api_->send_raw("PATCH", kApi + "/measurements/" + id,
                                 R"({"values":{"hip":41,"waist":30.25,"length":40}})", t);
  ASSERT_EQ(changed.status, 200) << changed.raw;
  auto record_after = nlohmann::ordered_json::parse(changed.raw)["data"];
  EXPECT_EQ(keys_of(record_after["values"]), (std::vector<std::string>{"hip", "waist", "length"}));
  EXPECT_EQ(record_after["values"]["waist"], 30.25);
  EXPECT_EQ(record_after["name"], "Iro");
}

TEST_F(FashionApi, ClientsAreFoundByAnyPartOfNamePhoneOrEmail) {
  Registered b = register_business("fclients");
  const std::string& t = b.owner.access;
  std::string amaka = add_client(t, "Amaka Obi", "0803 555 0101", "amaka@tailor.ng");
  add_client(t, "bola 100%", "0812 000 0000");
  add_client(t, "Chidi_Eze", "", "chidi@mail.ng");

  struct Case {
    const char* search;
    std::vector<std::string> expected;
  };
  // "%20" decodes to a single space. The third client has no space in any field and is still
  // expected, so a blank search has to list everyone. "%25" and "_" are matched as plain
  // characters, and "TAILOR.NG" shows that case is ignored.
  const std::vector<Case> cases = {
      {"amaka", {"Amaka Obi"}},     {"555%200101", {"Amaka Obi"}},
      {"TAILOR.NG", {"Amaka Obi"}}, {"mail.ng", {"Chidi_Eze"}},
      {"100%25", {"bola 100%"}},    {"%25", {"bola 100%"}},
      {"_", {"Chidi_Eze"}},         {"%20", {"Amaka Obi", "bola 100%", "Chidi_Eze"}},
  };
  for (const auto& c : cases) {
    Reply r = api_->get(kApi + "/customers?search=" + c.search, t);
    ASSERT_EQ(r.status, 200) << r.raw;
    EXPECT_EQ(names(r.body["data"]), c.expected) << c.search;
    EXPECT_EQ(r.body["meta"]["total"], c.expected.size()) << c.search;
  }

  const std::string amaka_path = kApi + "/customers/" + amaka;
  // A phone sent as a number is refused and not turned into text, and a member the route does not
  // know, here "address", is an error and not ignored.
  for (const json& bad : {json{{"name", ""}}, json{{"email", "not-an-address"}},
                          json{{"phone", 8031234567}}, json{{"address", "Yaba"}}}) {
    EXPECT_EQ(api_->patch(amaka_path, bad, t).status, 400) << bad.dump();
  }
  EXPECT_EQ(api_->post(kApi + "/customers", {{"phone", "0803"}}, t).status, 400);
  Reply changed = api_->patch(kApi + "/customers/" + amaka, {{"phone", "0701 999 0000"}}, t);
  ASSERT_EQ(changed.status, 200) << changed.raw;
  EXPECT_EQ(changed.body["data"]["email"], "amaka@tailor.ng");
  EXPECT_EQ(changed.body["data"]["phone"], "0701 999 0000");
}

// Calls each route without a token, with an attendant who holds none of its rights, and then with
// six attendants who hold one right each. A right must open exactly the routes that list it. The
// bodies are valid, so an allowed call really succeeds and is not merely let past the rights
// check.
TEST_F(FashionApi, EachRouteTakesItsRights) {
  Registered b = register_business("frights");
  const std::string& owner = b.owner.access;
  // The large stock leaves plenty for the quarter yard that a permitted sale takes.
  Item item = add_item(owner, "Aso Oke", "fabric", "yards", 1000, 100000, 200000);
  std::string client = add_client(owner, "Femi Kuti");
  std::string order = add_order(owner, client);
  std::string measured =
      api_->post(kApi + "/measurements", record({{"chest", 40}}, {{"customerId", client}}), owner)
          .body["data"]
          .value("_id", "");
  ASSERT_FALSE(measured.empty());

  struct Route {
    const char* method;
    std::string path;
    json body;
    std::vector<std::string> rights;  // each alone lets the call through
  };
  // The same bodies are sent again and again, so they have to stay valid. The price PATCH sets
  // ₦2,000, which the item already costs, so the sale body still states the current price. The
  // order PATCH asks for the status the order already has, which is answered with 200.
  const std::vector<Route> routes = {
      {"GET", kApi + "/inventory", nullptr, {"view_inventory", "create_sales", "manage_inventory"}},
      {"POST",
       kApi + "/inventory",
       {{"name", "Voile"},
        {"category", "fabric"},
        {"unit", "yards"},
        {"quantity", 1},
        {"buyingPrice", 1},
        {"sellingPrice", 2}},
       {"manage_inventory"}},
      {"PATCH", kApi + "/inventory/" + item.id, {{"sellingPrice", 2000}}, {"manage_inventory"}},
      {"POST", kApi + "/sales", sale_body({{&item, 1}}, "cash"), {"create_sales"}},
      {"GET", kApi + "/orders", nullptr, {"manage_fashion_orders"}},
      {"POST",
       kApi + "/orders",
       {{"customerId", client}, {"description", "Dashiki"}, {"totalAmount", 10}, {"deposit", 0}},
       {"manage_fashion_orders"}},
      {"PATCH",
       kApi + "/orders/" + order + "/status",
       {{"status", "order_received"}},
       {"manage_fashion_orders"}},
      {"GET",
       kApi + "/customers",
       nullptr,
       {"view_fashion_customers", "view_fashion_measurements", "manage_fashion_orders"}},
      {"POST",
       kApi + "/customers",
       {{"name", "Yemi"}},
       {"view_fashion_customers", "manage_fashion_orders"}},
      {"PATCH",
       kApi + "/customers/" + client,
       {{"phone", "0803"}},
       {"view_fashion_customers", "manage_fashion_orders"}},
      {"GET",
       kApi + "/measurements/customer/" + client,
       nullptr,
       {"view_fashion_customers", "view_fashion_measurements"}},
      {"POST",
       kApi + "/measurements",
       record({{"chest", 41}}, {{"customerId", client}}),
       {"view_fashion_measurements"}},
      {"PATCH",
       kApi + "/measurements/" + measured,
       {{"name", "Agbada"}},
       {"view_fashion_measurements"}},
  };
  const std::vector<std::string> all_rights = {
      "view_inventory",        "create_sales",           "manage_inventory",
      "manage_fashion_orders", "view_fashion_customers", "view_fashion_measurements"};
  std::map<std::string, Session> staff;
  // Holds a right that none of these routes takes, so the 403 comes from a signed-in attendant
  // with some rights, not from an empty set.
  Session none = add_staff(b, "fnone@shop.ng", "SHOP_ATTENDANT", {{"view_sales_history", true}});
  for (const auto& right : all_rights) {
    // The size of the map makes each address different. Since C++17 the right side of an
    // assignment is evaluated first, so the new entry is not counted yet and the numbers run from
    // 0 to 5.
    staff[right] = add_staff(b, "f" + std::to_string(staff.size()) + "@shop.ng", "SHOP_ATTENDANT",
                             {{right, true}});
  }
  auto call = [&](const Route& r, const std::string& token) {
    // A null body in the table means that the request is sent without one, not with a JSON null.
    return api_->send(r.method, r.path, r.body.is_null() ? std::nullopt : std::optional(r.body),
                      token);
  };
  for (const auto& r : routes) {
    std::string what = std::string(r.method) + " " + r.path;
    EXPECT_EQ(call(r, "").status, 401) << what;
    EXPECT_EQ(call(r, none.access).status, 403) << what;
    for (const auto& right : all_rights) {
      bool allowed = std::find(r.rights.begin(), r.rights.end(), right) != r.rights.end();
      int status = call(r, staff[right].access).status;
      if (allowed) {
        EXPECT_TRUE(status == 200 || status == 201) << what << " with " << right << ": " << status;
      } else {
        EXPECT_EQ(status, 403) << what << " with " << right;
      }
    }
  }

  // A client with measurements also takes the right to record them.
  json with_record = {{"name", "Dayo"}, {"measurements", record({{"chest", 39}})}};
  EXPECT_EQ(
      api_->post(kApi + "/customers", with_record, staff["view_fashion_customers"].access).status,
      403);
  Session both = add_staff(b, "fboth@shop.ng", "SHOP_ATTENDANT",
                           {{"view_fashion_customers", true}, {"view_fashion_measurements", true}});
  EXPECT_EQ(api_->post(kApi + "/customers", with_record, both.access).status, 201);
}

TEST_F(FashionApi, AnotherBusinesssRecordsAreNotFoundOnAnyRoute) {
  Registered a = register_business("ftena");
  Registered other = register_business("ftenb");
  // The other business's owner makes the calls. The answer must be 404 and not 403, which would
  // reveal that the record exists.
  const std::string& t = other.owner.access;
  Item item = add_item(a.owner.access, "Damask", "fabric", "yards", 10, 100000, 200000);
  std::string client = add_client(a.owner.access, "Segun Arinze");
  std::string order = add_order(a.owner.access, client);
  std::string measured =
      api_->post(kApi + "/measurements", record({{"chest", 40}}, {{"customerId", client}}),
                 a.owner.access)
          .body["data"]
          .value("_id", "");

  struct Probe {
    const char* method;
    std::string path;
    json body;
  };
  // These requests would be valid coming from the first business: the order moves by a single
  // stage, and the amounts of the sale add up. What stands in the way is whose records they are.
  const std::vector<Probe> probes = {
      {"PATCH", kApi + "/inventory/" + item.id, {{"quantity", 0}}},
      {"POST", kApi + "/sales", sale_body({{&item, 4}}, "cash")},
      {"PATCH", kApi + "/orders/" + order + "/status", {{"status", "measurement_taken"}}},
      {"POST",
       kApi + "/orders",
       {{"customerId", client}, {"description", "Buba"}, {"totalAmount", 10}, {"deposit", 0}}},
      {"PATCH", kApi + "/customers/" + client, {{"name", "Taken Over"}}},
      {"GET", kApi + "/measurements/customer/" + client, nullptr},
      {"POST", kApi + "/measurements", record({{"chest", 1}}, {{"customerId", client}})},
      {"PATCH", kApi + "/measurements/" + measured, {{"values", {{"chest", 1}}}}},
  };
  for (const auto& p : probes) {
    Reply r =
        api_->send(p.method, p.path, p.body.is_null() ? std::nullopt : std::optional(p.body), t);
    EXPECT_EQ(r.status, 404) << p.method << " " << p.path << " -> " << r.raw;
  }
  for (const char* list : {"/inventory", "/orders", "/customers"}) {
    EXPECT_EQ(api_->get(kApi + list, t).body["data"].size(), 0u) << list;
  }
  // A quantity of 0 or a sale of one yard would have changed the 10. The checks from here on read
  // with the first business's own token, since the other one is refused or sees empty lists.
  EXPECT_EQ(stock_of(a.owner.access, item.id), 10.0);
  EXPECT_EQ(api_->get(kApi + "/orders", a.owner.access).body["data"][0]["status"],
            "order_received");
  EXPECT_EQ(names(api_->get(kApi + "/customers", a.owner.access).body["data"]),
            std::vector<std::string>{"Segun Arinze"});
  // Both measurement probes sent a chest of 1, so the 40 shows that the record was not
  // overwritten.
  EXPECT_EQ(api_->get(kApi + "/measurements/customer/" + client, a.owner.access)
                .body["data"][0]["values"],
            json({{"chest", 40}}));
  EXPECT_EQ(sales_count(t), 0);
}

}  // namespace
}  // namespace mv::test
