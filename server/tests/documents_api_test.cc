// Invoices and estimates sent by the desktop's document store, the expenses
// list, and the stock alerts worked out from the inventory.
#include "features/alerts/alerts.h"
#include "features/documents/document_repo.h"
#include "features/expenses/expense_repo.h"
#include "storage/store.h"
#include "test_support.h"

namespace mv::test {
namespace {

using DocumentsApi = ServiceTest;

json invoice(const std::string& id, const std::string& client = "Ada Stores") {
  return {{"id", id},
          {"client", client},
          {"amount", 125000.5},
          {"date", "2026-12-01"},
          {"due", "2026-12-31"},
          {"status", "Pending"},
          {"createdAt", "2026-12-01T09:30:00.000Z"}};
}

json estimate(const std::string& id) {
  return {{"id", id},
          {"client", "Bayo Ventures"},
          {"amount", 40000},
          {"date", "2026-12-02"},
          {"validity", "30 days"},
          {"status", "Approved"},
          {"createdAt", "2026-12-02T10:00:00.000Z"}};
}

TEST_F(DocumentsApi, DocumentsAreKeptAsTheDesktopSentThemAndListedOldestFirst) {
  Registered b = register_business("docs");
  const std::string& t = b.owner.access;
  Reply first = api_->post("/api/v1/invoices", invoice("INV-42"), t);
  ASSERT_EQ(first.status, 201) << first.raw;
  EXPECT_EQ(first.body["data"], [] {
    json expected = invoice("INV-42");
    expected["_id"] = "INV-42";
    return expected;
  }());
  ASSERT_EQ(api_->post("/api/v1/invoices", invoice("INV-7", "Chika"), t).status, 201);
  ASSERT_EQ(api_->post("/api/v1/estimates", estimate("EST-9"), t).status, 201);

  json invoices = api_->get("/api/v1/invoices", t).body;
  ASSERT_EQ(invoices["data"].size(), 2u);
  EXPECT_EQ(invoices["data"][0]["id"], "INV-42");
  EXPECT_EQ(invoices["data"][1]["client"], "Chika");
  EXPECT_EQ(invoices["meta"]["total"], 2);
  json estimates = api_->get("/api/v1/estimates", t).body["data"];
  ASSERT_EQ(estimates.size(), 1u);
  EXPECT_EQ(estimates[0]["validity"], "30 days");
  EXPECT_EQ(estimates[0]["status"], "Approved");
  EXPECT_FALSE(estimates[0].contains("due"));

  // A document sent without the desktop's time stamp gets the service's.
  json plain = invoice("INV-8");
  plain.erase("createdAt");
  Reply stamped = api_->post("/api/v1/invoices", plain, t);
  ASSERT_EQ(stamped.status, 201);
  EXPECT_EQ(stamped.body["data"]["createdAt"].get<std::string>().size(), 24u);
}

TEST_F(DocumentsApi, DocumentsRecordedInTheSameMillisecondAreListedInTheOrderTheyCame) {
  Registered b = register_business("docties");
  // Row ids are random, so neither they nor the numbers may decide the order.
  const int64_t moment = clock_.now_ms();
  service_->store().write([&](storage::Tx& tx) {
    for (const char* id : {"r9", "r1", "r5"}) {
      storage::DocumentRow row;
      row.row_id = id;
      row.business_id = b.business_id;
      row.kind = "invoice";
      row.doc_id = std::string("INV-") + (id + 1);
      row.client = "Ada Stores";
      row.date = "2026-12-01";
      row.status = "Pending";
      row.created_by = b.owner.user["_id"];
      row.created_at = moment;
      tx.get<storage::DocumentRepo>().insert(row);
    }
  });
  json listed = api_->get("/api/v1/invoices", b.owner.access).body;
  std::vector<std::string> got;
  for (const auto& row : listed["data"]) got.push_back(row["id"]);
  EXPECT_EQ(got, (std::vector<std::string>{"INV-9", "INV-1", "INV-5"}));
}

TEST_F(DocumentsApi, MalformedDocumentsAreRefusedAndNothingIsKept) {
  Registered b = register_business("baddocs");
  const std::string& t = b.owner.access;
  auto with = [](json body, const std::string& key, const json& value) {
    if (value.is_null()) {
      body.erase(key);
    } else {
      body[key] = value;
    }
    return body;
  };
  struct Case {
    const char* path;
    json body;
    const char* problem;  // part of the refusal's message
  };
  const std::vector<Case> cases = {
      {"/invoices", with(invoice("INV-1"), "client", nullptr), "client is required"},
      {"/invoices", with(invoice("INV-1"), "client", "  "), "client"},
      {"/invoices", with(invoice("INV-1"), "id", nullptr), "id is required"},
      {"/invoices", with(invoice("INV-1"), "id", "INV 1/../x"), "id may only hold"},
      {"/invoices", with(invoice("INV-1"), "amount", -5), "amount must not be negative"},
      {"/invoices", with(invoice("INV-1"), "amount", 10.005), "amount"},
      {"/invoices", with(invoice("INV-1"), "amount", "100"), "amount must be a number"},
      {"/invoices", with(invoice("INV-1"), "amount", nullptr), "amount is required"},
      {"/invoices", with(invoice("INV-1"), "date", "01/12/2026"), "date must be a date"},
      {"/invoices", with(invoice("INV-1"), "due", nullptr), "due is required"},
      {"/invoices", with(invoice("INV-1"), "status", "Approved"), "status must be one of"},
      {"/invoices", with(invoice("INV-1"), "validity", "30 days"), "validity"},
      {"/estimates", with(estimate("EST-1"), "status", "Paid"), "status must be one of"},
      {"/estimates", with(estimate("EST-1"), "validity", nullptr), "validity is required"},
      {"/estimates", with(estimate("EST-1"), "due", "2026-12-31"), "due"},
  };
  for (const auto& c : cases) {
    Reply r = api_->post(std::string("/api/v1") + c.path, c.body, t);
    EXPECT_EQ(r.status, 400) << c.body.dump();
    EXPECT_NE(r.raw.find(c.problem), std::string::npos) << c.problem << " in " << r.raw;
  }
  Reply not_object = api_->send_raw("POST", "/api/v1/invoices", "[1,2]", t);
  EXPECT_EQ(not_object.status, 400);
  EXPECT_EQ(api_->get("/api/v1/invoices", t).body["meta"]["total"], 0);
  EXPECT_EQ(api_->get("/api/v1/estimates", t).body["meta"]["total"], 0);
}

TEST_F(DocumentsApi, DeletingANumberRemovesEveryDocumentOfThatKindWithItInThisBusinessOnly) {
  Registered a = register_business("delalpha");
  Registered b = register_business("delbeta");
  // Numbers are drawn at random on each desktop, so they can repeat.
  ASSERT_EQ(api_->post("/api/v1/invoices", invoice("INV-5"), a.owner.access).status, 201);
  ASSERT_EQ(api_->post("/api/v1/invoices", invoice("INV-5", "Twin"), a.owner.access).status, 201);
  ASSERT_EQ(api_->post("/api/v1/invoices", invoice("INV-6"), a.owner.access).status, 201);
  ASSERT_EQ(api_->post("/api/v1/estimates", estimate("INV-5"), a.owner.access).status, 201);
  ASSERT_EQ(api_->post("/api/v1/invoices", invoice("INV-5"), b.owner.access).status, 201);

  Reply del = api_->del("/api/v1/invoices/INV-5", a.owner.access);
  EXPECT_EQ(del.status, 200) << del.raw;
  json left = api_->get("/api/v1/invoices", a.owner.access).body["data"];
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]["id"], "INV-6");
  EXPECT_EQ(api_->get("/api/v1/estimates", a.owner.access).body["meta"]["total"], 1);
  EXPECT_EQ(api_->get("/api/v1/invoices", b.owner.access).body["meta"]["total"], 1);

  // Removing what is not there (already removed, never sent, or another
  // business's) succeeds without touching anything, so a replayed removal
  // never holds the desktop's queue up.
  for (const char* path : {"/api/v1/invoices/INV-5", "/api/v1/estimates/EST-404"}) {
    EXPECT_EQ(api_->del(path, a.owner.access).status, 200) << path;
  }
  EXPECT_EQ(api_->get("/api/v1/invoices", b.owner.access).body["meta"]["total"], 1);
  EXPECT_EQ(api_->get("/api/v1/invoices", a.owner.access).body["meta"]["total"], 1);
}

TEST_F(DocumentsApi, AReplayedDocumentWriteIsAnsweredAsBeforeAndPerformsNothing) {
  Registered b = register_business("docreplay");
  const std::string& t = b.owner.access;
  std::map<std::string, std::string> add_key = {{"Idempotency-Key", "action-add-1"}};
  Reply first = api_->send("POST", "/api/v1/invoices", invoice("INV-1"), t, add_key);
  Reply again = api_->send("POST", "/api/v1/invoices", invoice("INV-1"), t, add_key);
  ASSERT_EQ(first.status, 201);
  EXPECT_EQ(again.status, 201);
  EXPECT_EQ(again.raw, first.raw);
  EXPECT_EQ(api_->get("/api/v1/invoices", t).body["meta"]["total"], 1);

  std::map<std::string, std::string> del_key = {{"Idempotency-Key", "action-del-1"}};
  ASSERT_EQ(api_->send("DELETE", "/api/v1/invoices/INV-1", std::nullopt, t, del_key).status, 200);
  // A new document with the same number, then the old removal replayed: the
  // new one stays.
  ASSERT_EQ(api_->post("/api/v1/invoices", invoice("INV-1", "Later"), t).status, 201);
  ASSERT_EQ(api_->send("DELETE", "/api/v1/invoices/INV-1", std::nullopt, t, del_key).status, 200);
  json left = api_->get("/api/v1/invoices", t).body["data"];
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]["client"], "Later");
}

class AlertsApi : public ServiceTest {
 protected:
  std::string add_item(const Registered& b, const std::string& name, double quantity,
                       std::optional<int> expires_in_days = std::nullopt) {
    json body = {{"name", name},
                 {"branchId", b.first_branch_id},
                 {"totalQuantity", quantity},
                 {"sellingPricePerPiece", 100}};
    if (expires_in_days) body["expiryDate"] = expiry(*expires_in_days);
    Reply r = api_->post("/api/v1/inventory", body, b.owner.access);
    EXPECT_EQ(r.status, 201) << r.raw;
    return r.body["data"].value("_id", "");
  }
  std::string expiry(int days) { return domain::iso_day_after(clock_.now_ms(), days); }
};

TEST_F(AlertsApi, LowStockAndExpiryAlertsComeMostUrgentFirstInTheShapeOfNotifications) {
  Registered b = register_business("alerts");
  add_item(b, "Plenty rice", 20);  // at the threshold: no alert
  std::string empty = add_item(b, "Empty beans", 0);
  std::string low = add_item(b, "Low garri", 19.5);
  std::string expired = add_item(b, "Old milk", 100, -1);
  std::string soon = add_item(b, "Soon bread", 100, 5);
  std::string month = add_item(b, "Month yoghurt", 100, 30);
  add_item(b, "Fresh oil", 100, 31);  // beyond the month: no alert
  // Low and expiring within a week at once: two alerts for one item.
  std::string both = add_item(b, "Both eggs", 3, 0);
  std::string gone = add_item(b, "Removed salt", 0);
  ASSERT_EQ(api_->del("/api/v1/inventory/" + gone, b.owner.access).status, 200);

  Reply r = api_->get("/api/v1/alerts", b.owner.access);
  ASSERT_EQ(r.status, 200) << r.raw;
  json alerts = r.body["data"];
  struct Expected {
    std::string id;
    const char* kind;
    const char* type;
    std::string message;
  };
  const std::vector<Expected> expected = {
      {"expired-" + expired, "EXPIRED", "danger", "Old milk expired on " + expiry(-1) + "."},
      {"out-of-stock-" + empty, "OUT_OF_STOCK", "danger", "Empty beans is out of stock."},
      {"expiring-soon-" + both, "EXPIRING", "danger",
       "Both eggs expires today (" + expiry(0) + ")."},
      {"expiring-soon-" + soon, "EXPIRING", "danger",
       "Soon bread expires in 5 days (" + expiry(5) + ")."},
      {"low-stock-" + both, "LOW_STOCK", "warning", "Both eggs is running low: 3 left."},
      {"low-stock-" + low, "LOW_STOCK", "warning", "Low garri is running low: 19.5 left."},
      {"expiring-" + month, "EXPIRING", "warning",
       "Month yoghurt expires in 30 days (" + expiry(30) + ")."},
  };
  ASSERT_EQ(alerts.size(), expected.size()) << alerts.dump(1);
  for (size_t i = 0; i < expected.size(); ++i) {
    const json& a = alerts[i];
    EXPECT_EQ(a["id"], expected[i].id) << i;
    EXPECT_EQ(a["_id"], expected[i].id) << i;
    EXPECT_EQ(a["kind"], expected[i].kind) << i;
    EXPECT_EQ(a["type"], expected[i].type) << i;
    EXPECT_EQ(a["message"], expected[i].message) << i;
    EXPECT_EQ(a["read"], false) << i;
    EXPECT_TRUE(a["icon"].is_string() && a["time"].is_string()) << i;
  }
  EXPECT_EQ(r.body["meta"]["total"], 7);

  // Restocking ends the stock alert; paging reads further alerts.
  ASSERT_EQ(api_->post("/api/v1/inventory/" + low + "/adjust-stock",
                       {{"adjustmentType", "increase"}, {"quantity", 10}, {"reason", "restock"}},
                       b.owner.access)
                .status,
            201);
  json page2 = api_->get("/api/v1/alerts?page=2&limit=4", b.owner.access).body;
  EXPECT_EQ(page2["meta"]["total"], 6);
  ASSERT_EQ(page2["data"].size(), 2u);
  EXPECT_EQ(page2["data"][1]["id"], "expiring-" + month);
}

TEST_F(AlertsApi, ADismissedAlertStaysAwayUntilItsItemChangesOrItGrowsMoreUrgent) {
  Registered b = register_business("dismiss");
  std::string low = add_item(b, "Low sugar", 5);
  std::string dated = add_item(b, "Dated flour", 100, 10);
  auto ids = [&](const std::string& token) {
    Reply r = api_->get("/api/v1/alerts", token);
    std::vector<std::string> out;
    for (const auto& a : r.body["data"]) out.push_back(a["id"]);
    return out;
  };
  ASSERT_EQ(ids(b.owner.access),
            (std::vector<std::string>{"low-stock-" + low, "expiring-" + dated}));

  for (const std::string& id :
       {"low-stock-" + low, "expiring-" + dated, std::string("unknown-1")}) {
    Reply r = api_->del("/api/v1/alerts/" + id, b.owner.access);
    EXPECT_EQ(r.status, 200) << id << " " << r.raw;
  }
  EXPECT_TRUE(ids(b.owner.access).empty());

  // Five days on, the flour expires within a week: a new, more urgent alert.
  clock_.advance_ms(int64_t{5} * 24 * 60 * 60 * 1000);
  Session owner = login(b.email, kStrongPassword);
  EXPECT_EQ(ids(owner.access), std::vector<std::string>{"expiring-soon-" + dated});

  // The sugar's stock changes: its alert is news again.
  ASSERT_EQ(api_->post("/api/v1/inventory/" + low + "/adjust-stock",
                       {{"adjustmentType", "decrease"}, {"quantity", 1}, {"reason", "damaged"}},
                       owner.access)
                .status,
            201);
  EXPECT_EQ(ids(owner.access),
            (std::vector<std::string>{"expiring-soon-" + dated, "low-stock-" + low}));
}

TEST_F(AlertsApi, AlertsCoverOnlyTheCallersBusiness) {
  Registered a = register_business("alertalpha");
  Registered b = register_business("alertbeta");
  std::string b_item = add_item(b, "Beta empty", 0);
  Reply r = api_->get("/api/v1/alerts", a.owner.access);
  ASSERT_EQ(r.status, 200);
  EXPECT_TRUE(r.body["data"].empty());
  // Dismissing another business's alert touches nothing of theirs.
  EXPECT_EQ(api_->del("/api/v1/alerts/out-of-stock-" + b_item, a.owner.access).status, 200);
  EXPECT_EQ(api_->get("/api/v1/alerts", b.owner.access).body["data"].size(), 1u);
}

using ExpensesApi = ServiceTest;

TEST_F(ExpensesApi, TheListPagesNewestFirstFiltersAndShowsOnlyTheCallersExpenses) {
  Registered a = register_business("expalpha");
  Registered b = register_business("expbeta");
  EXPECT_EQ(api_->get("/api/v1/expenses", a.owner.access).body,
            json::parse(R"({"data":[],"meta":{"total":0,"page":1,"lastPage":1,"limit":20}})"));

  std::string owner_id = a.owner.user["_id"];
  auto add = [&](const Registered& biz, const std::string& id, const std::string& title,
                 const std::string& category, const std::string& date, int64_t kobo) {
    service_->store().write([&](storage::Tx& tx) {
      storage::ExpenseRow row;
      row.id = id;
      row.business_id = biz.business_id;
      row.branch_id = biz.first_branch_id;
      row.title = title;
      row.category = category;
      row.amount_kobo = kobo;
      row.date = date;
      row.created_by = biz.owner.user["_id"];
      row.created_at = row.updated_at = clock_.now_ms();
      tx.get<storage::ExpenseRepo>().insert(row);
    });
  };
  add(a, "e1", "Diesel for generator", "utility", "2026-12-01", 1500050);
  add(a, "e2", "Shop cleaning", "operations", "2026-12-03", 500000);
  add(a, "e3", "Generator repair", "maintenance", "2026-12-02", 2000000);
  add(b, "e4", "Beta generator", "utility", "2026-12-04", 100);

  json all = api_->get("/api/v1/expenses", a.owner.access).body;
  ASSERT_EQ(all["data"].size(), 3u);
  EXPECT_EQ(all["data"][0]["_id"], "e2");
  EXPECT_EQ(all["data"][1]["_id"], "e3");
  EXPECT_EQ(all["data"][2]["amount"], 15000.5);
  EXPECT_EQ(all["data"][2]["branchId"]["_id"], a.first_branch_id);
  EXPECT_EQ(all["data"][2]["createdBy"]["_id"], owner_id);

  struct Case {
    const char* query;
    std::vector<std::string> ids;
    int total;
  };
  const std::vector<Case> cases = {
      {"?search=GENERATOR", {"e3", "e1"}, 2},
      {"?category=utility", {"e1"}, 1},
      {"?category=utility&search=repair", {}, 0},
      {"?search=100%25", {}, 0},  // LIKE wildcards are plain text
      {"?page=2&limit=2", {"e1"}, 3},
  };
  for (const auto& c : cases) {
    json r = api_->get(std::string("/api/v1/expenses") + c.query, a.owner.access).body;
    std::vector<std::string> got;
    for (const auto& row : r["data"]) got.push_back(row["_id"]);
    EXPECT_EQ(got, c.ids) << c.query;
    EXPECT_EQ(r["meta"]["total"], c.total) << c.query;
  }
  EXPECT_EQ(api_->get("/api/v1/expenses?limit=0", a.owner.access).status, 400);
}

TEST_F(ExpensesApi, ExpensesOfTheSameDayAndMillisecondComeNewestRecordedFirst) {
  Registered b = register_business("expties");
  const int64_t moment = clock_.now_ms();
  service_->store().write([&](storage::Tx& tx) {
    for (const char* id : {"e9", "e1", "e5"}) {
      storage::ExpenseRow row;
      row.id = id;
      row.business_id = b.business_id;
      row.branch_id = b.first_branch_id;
      row.title = "Fuel";
      row.category = "utility";
      row.amount_kobo = 100;
      row.date = "2026-12-01";
      row.created_by = b.owner.user["_id"];
      row.created_at = row.updated_at = moment;
      tx.get<storage::ExpenseRepo>().insert(row);
    }
  });
  json listed = api_->get("/api/v1/expenses", b.owner.access).body;
  std::vector<std::string> got;
  for (const auto& row : listed["data"]) got.push_back(row["_id"]);
  EXPECT_EQ(got, (std::vector<std::string>{"e5", "e1", "e9"}));
}

}  // namespace
}  // namespace mv::test
