// Expenses and debts over HTTP: recording, editing and removing them, the
// refusals that store nothing, the debt figures worked out from the logged
// entries (also under concurrent repayments), the sale's debt that the sales
// history shows, rights, tenancy and replayed writes.
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "test_support.h"

namespace mv::test {
namespace {

// Gives each test a newly registered business and its owner's token. The helpers build valid
// bodies and send them with whatever token_ holds at that moment, so a test can act for another
// business by changing that field.
class LedgersApi : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    biz_ = register_business("ledgers");
    token_ = biz_.owner.access;
  }

  // A complete, valid expense in which a test replaces only the members it names. The merge is
  // shallow: a nested object given in extra replaces the whole member. The branch belongs to biz_,
  // so a test that acts for another business must pass that business's own branch.
  json expense_body(const json& extra = json::object()) const {
    json body = {{"title", "Diesel"}, {"amount", 1500},       {"category", "utility"},
                 {"description", ""}, {"date", "2026-12-01"}, {"branchId", biz_.first_branch_id}};
    body.update(extra);
    return body;
  }

  // A valid receivable of 1,000 naira, merged in the same way. The two dates matter to tests that
  // change only one of them, since the due date may not come before the date incurred.
  json debt_body(const json& extra = json::object()) const {
    json body = {{"type", "RECEIVABLE"},
                 {"partyName", "Ada Obi"},
                 {"amount", 1000},
                 {"dateIncurred", "2026-12-01"},
                 {"dueDate", "2026-12-31"}};
    body.update(extra);
    return body;
  }

  // Creates a record and hands back its data. The check is an EXPECT because the fatal ASSERT
  // macros can't be used in a function that returns a value. After a failure the test therefore
  // goes on with whatever the reply held, and the first message logged is the one to read.
  json created(const std::string& path, const json& body) {
    Reply r = api_->post("/api/v1" + path, body, token_);
    EXPECT_EQ(r.status, 201) << r.raw;
    return r.body["data"];
  }

  // Counts every row of the table, whichever business owns it, so it is meant for comparing before
  // and after. The name is pasted into the SQL and must be a literal from the test. The figure
  // comes back as text, which is enough for equality; sums need it parsed first.
  std::string count(const std::string& table) {
    return sql("SELECT COUNT(*) FROM " + table)[0][0].value_or("");
  }

  Registered biz_;
  std::string token_;
};

TEST_F(LedgersApi, AnExpenseIsRecordedEditedAndRemovedToTheKobo) {
  json made = created("/expenses", expense_body({{"amount", 1500.55}, {"description", ""}}));
  const std::string id = made["_id"];
  EXPECT_EQ(made["amount"], 1500.55);
  EXPECT_EQ(made["description"], "");
  EXPECT_EQ(made["branchId"]["_id"], biz_.first_branch_id);
  EXPECT_EQ(made["createdBy"]["_id"], biz_.owner.user["_id"]);
  // The amount is stored as whole kobo, so 1500.55 must be exactly 150055 in the database.
  EXPECT_EQ(sql("SELECT amount_kobo FROM expenses WHERE id = $1", {id})[0][0], "150055");
  // The whole record is compared, so reading it must give the same members and values as the
  // answer to the creation.
  EXPECT_EQ(api_->get("/api/v1/expenses/" + id, token_).body["data"], made);

  Reply edited = api_->patch("/api/v1/expenses/" + id,
                             expense_body({{"title", "Generator diesel"},
                                           {"amount", 2000.1},
                                           {"category", "operations"},
                                           {"description", "Two jerrycans\nfor the week"}}),
                             token_);
  ASSERT_EQ(edited.status, 200) << edited.raw;
  EXPECT_EQ(edited.body["data"]["title"], "Generator diesel");
  EXPECT_EQ(edited.body["data"]["amount"], 2000.1);
  EXPECT_EQ(edited.body["data"]["description"], "Two jerrycans\nfor the week");
  // The category was changed by the edit, so finding the expense under the new one shows that the
  // filter reads the edited value. The listed row must equal the answer to the edit in full.
  json listed = api_->get("/api/v1/expenses?category=operations", token_).body;
  ASSERT_EQ(listed["data"].size(), 1u);
  EXPECT_EQ(listed["data"][0], edited.body["data"]);

  ASSERT_EQ(api_->del("/api/v1/expenses/" + id, token_).status, 200);
  // Once removed, the expense is gone for reading, for editing and for a second removal alike, and
  // the list no longer counts it.
  EXPECT_EQ(api_->get("/api/v1/expenses/" + id, token_).status, 404);
  EXPECT_EQ(api_->patch("/api/v1/expenses/" + id, expense_body(), token_).status, 404);
  EXPECT_EQ(api_->del("/api/v1/expenses/" + id, token_).status, 404);
  EXPECT_EQ(api_->get("/api/v1/expenses", token_).body["meta"]["total"], 0);
}

TEST_F(LedgersApi, RefusedExpensesStoreNothing) {
  // Needed only for its branch, which exists but belongs to someone else.
  Registered other = register_business("ledgersother");
  json kept = created("/expenses", expense_body());
  // Taken after the kept expense is stored, so the count must stay exactly here through all the
  // refusals.
  const std::string before = count("expenses");
  struct Case {
    const char* what;
    json body;
    int status;
    bool edit_too = true;  // an edit may leave members out
  };
  json no_title = expense_body();
  no_title.erase("title");
  json no_date = expense_body();
  no_date.erase("date");
  // Each body departs from a valid one in a single member. 10.005 would be 1000.5 kobo, and
  // 10000000000.01 is one kobo above the limit. The foreign branch is answered with 404, as if it
  // did not exist, while the others are malformed and get 400.
  const std::vector<Case> cases = {
      {"zero amount", expense_body({{"amount", 0}}), 400},
      {"negative amount", expense_body({{"amount", -5}}), 400},
      {"amount as text", expense_body({{"amount", "1500"}}), 400},
      {"part of a kobo", expense_body({{"amount", 10.005}}), 400},
      {"beyond ten billion", expense_body({{"amount", 10000000000.01}}), 400},
      {"no title", no_title, 400, false},
      {"blank title", expense_body({{"title", "  "}}), 400},
      {"unknown category", expense_body({{"category", "bribes"}}), 400},
      {"no date", no_date, 400, false},
      {"month 13", expense_body({{"date", "2026-13-01"}}), 400},
      {"words for a date", expense_body({{"date", "yesterday"}}), 400},
      {"branch as object", expense_body({{"branchId", {{"_id", biz_.first_branch_id}}}}), 400},
      {"unknown field", expense_body({{"paidTo", "Total"}}), 400},
      {"another business's branch", expense_body({{"branchId", other.first_branch_id}}), 404},
  };
  // Each body is tried as a new expense and then, unless the case opts out, as an edit of the kept
  // one. The same rules must hold on both paths, or an edit could bring in what a creation
  // refuses.
  for (const auto& c : cases) {
    Reply r = api_->post("/api/v1/expenses", c.body, token_);
    EXPECT_EQ(r.status, c.status) << c.what << " " << r.raw;
    EXPECT_TRUE(r.body.contains("message")) << c.what;
    if (!c.edit_too) continue;
    Reply e = api_->patch("/api/v1/expenses/" + kept["_id"].get<std::string>(), c.body, token_);
    EXPECT_EQ(e.status, c.status) << "edit: " << c.what << " " << e.raw;
  }
  // The count shows that no row was added, and the full comparison that no refused edit changed
  // even one member.
  EXPECT_EQ(count("expenses"), before);
  EXPECT_EQ(api_->get("/api/v1/expenses/" + kept["_id"].get<std::string>(), token_).body["data"],
            kept);
}

TEST_F(LedgersApi, TheReportsFollowAnExpenseThroughAnEditAndADelete) {
  auto report = [&] {
    Reply r = api_->get("/api/v1/analytics/aggregated-reports", token_);
    EXPECT_EQ(r.status, 200) << r.raw;
    return r.body;
  };
  // Looks the day up by its date. A day that isn't in the report records a failure and gives -1,
  // which no check below expects, so it can't pass for a day without expenses.
  auto expenses_on = [](const json& rep, const std::string& day) {
    for (const auto& d : rep["dailyData"]) {
      if (d["date"] == day) return d["expenses"].get<double>();
    }
    ADD_FAILURE() << "no day " << day;
    return -1.0;
  };
  // A category that isn't listed counts as 0. The checks for zero therefore hold whether the
  // report drops an empty category or lists it with nothing in it.
  auto category = [](const json& rep, const std::string& name) {
    for (const auto& c : rep["expenseCategories"]) {
      if (c["name"] == name) return c["value"].get<double>();
    }
    return 0.0;
  };
  json first = report();
  // The dates are taken from the report, whose first entry is the current day and the second the
  // day before. The test then agrees with the service on what today is, without working it out
  // from its own clock.
  const std::string today = first["dailyData"][0]["date"];
  const std::string yesterday = first["dailyData"][1]["date"];

  json made = created("/expenses", expense_body({{"amount", 1000.25}, {"date", yesterday}}));
  // This second expense is never touched again. It shows that moving and deleting the first one
  // changes only that one's share of the totals.
  created("/expenses", expense_body({{"amount", 40}, {"date", today}, {"category", "welfare"}}));
  json r = report();
  EXPECT_EQ(expenses_on(r, yesterday), 1000.25);
  EXPECT_EQ(r["summary"]["totalExpenses"], 1040.25);
  EXPECT_EQ(category(r, "utility"), 1000.25);

  // Moved to today, another category and amount: the old day and category lose it all.
  ASSERT_EQ(api_->patch("/api/v1/expenses/" + made["_id"].get<std::string>(),
                        {{"amount", 2500}, {"date", today}, {"category", "marketing"}}, token_)
                .status,
            200);
  // Today now holds 2500 + 40 = 2540. The total must be the same figure: had the old amount stayed
  // behind anywhere, it would be 1000.25 too high.
  r = report();
  EXPECT_EQ(expenses_on(r, yesterday), 0);
  EXPECT_EQ(expenses_on(r, today), 2540);
  EXPECT_EQ(category(r, "utility"), 0);
  EXPECT_EQ(category(r, "marketing"), 2500);
  EXPECT_EQ(r["summary"]["totalExpenses"], 2540);

  ASSERT_EQ(api_->del("/api/v1/expenses/" + made["_id"].get<std::string>(), token_).status, 200);
  r = report();
  EXPECT_EQ(expenses_on(r, today), 40);
  EXPECT_EQ(category(r, "marketing"), 0);
  EXPECT_EQ(r["summary"]["totalExpenses"], 40);
}

// Three debts are created in a known order, so the expected lists are that order reversed. One is
// paid in full to give the status filter something to separate.
TEST_F(LedgersApi, DebtsListByTypeStatusAndPartyNewestFirst) {
  json ada = created("/debts", debt_body({{"note", "Rice on credit"}}));
  // The percent sign in the name is there for the search cases further down.
  json bayo = created("/debts", debt_body({{"partyName", "Bayo 100%"}, {"amount", 300}}));
  json supplier =
      created("/debts", debt_body({{"type", "PAYABLE"}, {"partyName", "Dangote Depot"}}));
  EXPECT_EQ(ada["status"], "UNPAID");
  EXPECT_EQ(ada["remainingAmount"], 1000);
  EXPECT_EQ(ada["paidAmount"], 0);
  EXPECT_EQ(ada["note"], "Rice on credit");
  EXPECT_EQ(ada["dueDate"], "2026-12-31");
  // No note was sent for this debt, so the member is left out of the answer rather than given as
  // empty text.
  EXPECT_FALSE(bayo.contains("note"));
  ASSERT_EQ(api_->patch("/api/v1/debts/" + bayo["_id"].get<std::string>() + "/repay",
                        {{"amount", 300}, {"date", "2026-12-02"}}, token_)
                .status,
            200);

  struct Case {
    const char* query;
    std::vector<std::string> parties;
  };
  // %25 is an encoded percent sign, so that search is for the text 100%. An underscore would match
  // any single character in a LIKE pattern and return all three debts; as plain text it matches
  // none. The dangote case shows that letter case is ignored, and page 2 with a limit of 1 skips
  // Bayo and gives Ada.
  const std::vector<Case> cases = {
      {"?type=RECEIVABLE", {"Bayo 100%", "Ada Obi"}},
      {"?type=PAYABLE", {"Dangote Depot"}},
      {"", {"Dangote Depot", "Bayo 100%", "Ada Obi"}},
      {"?type=RECEIVABLE&status=PAID", {"Bayo 100%"}},
      {"?type=RECEIVABLE&status=UNPAID", {"Ada Obi"}},
      {"?type=PAYABLE&search=dangote", {"Dangote Depot"}},
      {"?search=100%25", {"Bayo 100%"}},  // LIKE wildcards are plain text
      {"?search=_", {}},
      {"?type=RECEIVABLE&page=2&limit=1", {"Ada Obi"}},
  };
  for (const auto& c : cases) {
    Reply r = api_->get(std::string("/api/v1/debts") + c.query, token_);
    ASSERT_EQ(r.status, 200) << c.query << " " << r.raw;
    std::vector<std::string> got;
    for (const auto& d : r.body["data"]) got.push_back(d["partyName"]);
    EXPECT_EQ(got, c.parties) << c.query;
  }
  // Values outside the known sets, and a page size of zero, are refused. Ignoring them would
  // return a list that looks filtered but isn't.
  for (const char* bad : {"?type=LOAN", "?status=OPEN", "?limit=0"}) {
    EXPECT_EQ(api_->get(std::string("/api/v1/debts") + bad, token_).status, 400) << bad;
  }
  EXPECT_EQ(supplier["type"], "PAYABLE");
}

TEST_F(LedgersApi, RefusedDebtsAndEntriesStoreNothing) {
  json debt = created("/debts", debt_body());
  const std::string id = debt["_id"];
  // Both counts are taken once the debt exists, so they are the figures that every refusal below
  // must leave in place.
  const std::string debts = count("debts");
  const std::string entries = count("debt_entries");
  json no_party = debt_body();
  no_party.erase("partyName");
  // Most of these are wrong on their own, but the due date of 2026-11-30 is a proper date. It is
  // refused only because it falls one day before the default date incurred.
  const std::vector<std::pair<const char*, json>> new_debts = {
      {"zero amount", debt_body({{"amount", 0}})},
      {"negative amount", debt_body({{"amount", -1}})},
      {"amount as text", debt_body({{"amount", "1000"}})},
      {"unknown type", debt_body({{"type", "LOAN"}})},
      {"no party", no_party},
      {"bad incurred date", debt_body({{"dateIncurred", "2026-02-30x"}})},
      {"bad due date", debt_body({{"dueDate", "31/12/2026"}})},
      {"due before incurred", debt_body({{"dueDate", "2026-11-30"}})},
      {"unknown field", debt_body({{"interest", 5}})},
  };
  for (const auto& [what, body] : new_debts) {
    Reply r = api_->post("/api/v1/debts", body, token_);
    EXPECT_EQ(r.status, 400) << what << " " << r.raw;
    EXPECT_TRUE(r.body.contains("message")) << what;
  }
  // The amounts of 10 are well within the 1,000 owed, so those bodies are refused for their date
  // or note and not for the balance.
  const std::vector<std::pair<const char*, json>> bad_entries = {
      {"zero", {{"amount", 0}, {"date", "2026-12-02"}}},
      {"negative", {{"amount", -10}, {"date", "2026-12-02"}}},
      {"no date", {{"amount", 10}}},
      {"bad date", {{"amount", 10}, {"date", "tomorrow"}}},
      {"note as number", {{"amount", 10}, {"date", "2026-12-02"}, {"note", 7}}},
  };
  // Repayments and additions must apply the same rules, so each body is sent to both.
  for (const auto& [what, body] : bad_entries) {
    for (const char* action : {"/repay", "/add-debt"}) {
      Reply r = api_->patch("/api/v1/debts/" + id + action, body, token_);
      EXPECT_EQ(r.status, 400) << what << action << " " << r.raw;
    }
  }
  EXPECT_EQ(count("debts"), debts);
  EXPECT_EQ(count("debt_entries"), entries);
  // The record read back must equal the one first created, which covers its figures, its status
  // and its history.
  EXPECT_EQ(api_->get("/api/v1/debts/" + id, token_).body["data"], debt);
}

TEST_F(LedgersApi, PaidRemainingAndStatusFollowEveryEntryToTheKobo) {
  json debt = created("/debts", debt_body({{"amount", 1000.10}}));
  const std::string id = debt["_id"];
  // One entry to log, followed by the figures the debt must show once it has been applied.
  struct Step {
    const char* action;
    double amount;
    double total, paid, remaining;
    const char* status;
  };
  // Each row builds on the ones before it, so the order matters. The first leaves 1000.10 - 0.10 =
  // 1000.00 owed, the second raises the total to 1250.43 and the sum owed to 1250.33, and the
  // third pays exactly that. Paid plus remaining equals the total in every row.
  const std::vector<Step> steps = {
      {"/repay", 0.10, 1000.10, 0.10, 1000.00, "PARTIALLY_PAID"},
      {"/add-debt", 250.33, 1250.43, 0.10, 1250.33, "PARTIALLY_PAID"},
      {"/repay", 1250.33, 1250.43, 1250.43, 0, "PAID"},
      // More debt on a paid record opens it again.
      {"/add-debt", 99.99, 1350.42, 1250.43, 99.99, "PARTIALLY_PAID"},
      {"/repay", 0.01, 1350.42, 1250.44, 99.98, "PARTIALLY_PAID"},
      {"/repay", 99.98, 1350.42, 1350.42, 0, "PAID"},
  };
  for (const auto& s : steps) {
    Reply r = api_->patch("/api/v1/debts/" + id + s.action,
                          {{"amount", s.amount}, {"date", "2026-12-05"}, {"note", ""}}, token_);
    ASSERT_EQ(r.status, 200) << s.action << " " << s.amount << " " << r.raw;
    const json& d = r.body["data"];
    // The doubles are compared exactly. That works when the service counts in whole kobo and
    // converts at the end; adding up fractions such as 0.10 and 250.33 could drift by a last
    // digit.
    EXPECT_EQ(d["amount"], s.total) << s.action << " " << s.amount;
    EXPECT_EQ(d["paidAmount"], s.paid) << s.action << " " << s.amount;
    EXPECT_EQ(d["remainingAmount"], s.remaining) << s.action << " " << s.amount;
    EXPECT_EQ(d["status"], s.status) << s.action << " " << s.amount;
  }
  // A repayment beyond what is owed names what is owed, and logs nothing.
  ASSERT_EQ(api_->patch("/api/v1/debts/" + id + "/add-debt",
                        {{"amount", 1500.5}, {"date", "2026-12-06"}, {"note", "More rice"}}, token_)
                .status,
            200);
  // One kobo more than the 1500.50 that the addition just opened on a debt fully paid until then.
  Reply over = api_->patch("/api/v1/debts/" + id + "/repay",
                           {{"amount", 1500.51}, {"date", "2026-12-06"}}, token_);
  EXPECT_EQ(over.status, 400) << over.raw;
  EXPECT_NE(over.raw.find("1,500.50"), std::string::npos) << over.raw;

  json read = api_->get("/api/v1/debts/" + id, token_).body["data"];
  const json& history = read["history"];
  // Six steps and the last addition make seven entries. The refused repayment is not among them,
  // and neither is the opening amount, which is kept on the debt itself.
  ASSERT_EQ(history.size(), steps.size() + 1);
  EXPECT_EQ(history.back()["note"], "More rice");
  // The history runs from oldest to newest, so this is the first step. Its note was sent as empty
  // text, which is stored as no note at all.
  EXPECT_FALSE(history.front().contains("note"));
  EXPECT_EQ(history.front()["recordedByName"], biz_.owner.user["name"]);
  EXPECT_EQ(history.front()["type"], "repayment");
  EXPECT_EQ(read["remainingAmount"], 1500.5);
  EXPECT_EQ(read["status"], "PARTIALLY_PAID");
  // The stored figures are the sums of the entries, kobo for kobo.
  auto rows =
      sql("SELECT d.amount_kobo, d.paid_kobo, d.remaining_kobo, "
          "(SELECT SUM(amount_kobo) FROM debt_entries WHERE debt_id = d.id AND kind = 'addition'), "
          "(SELECT SUM(amount_kobo) FROM debt_entries WHERE debt_id = d.id AND kind = 'repayment') "
          "FROM debts d WHERE d.id = $1",
          {id});
  ASSERT_EQ(rows.size(), 1u);
  // The additions come to 25033 + 9999 + 150050 = 185082 kobo and the repayments to 10 + 125033 +
  // 1 + 9998 = 135042. Both kinds have been logged by now, so neither sum is null and reading the
  // values is sound.
  const int64_t added = std::stoll(*rows[0][3]);
  const int64_t repaid = std::stoll(*rows[0][4]);
  // The opening 100010 kobo is in no entry and has to be added here. That gives a total of 285092
  // and, less the repayments, 150050 still owed, the 1500.50 seen above.
  EXPECT_EQ(std::stoll(*rows[0][0]), 100010 + added);
  EXPECT_EQ(std::stoll(*rows[0][1]), repaid);
  EXPECT_EQ(std::stoll(*rows[0][2]), 100010 + added - repaid);
}

TEST_F(LedgersApi, ConcurrentRepaymentsNeverTakeADebtBelowZero) {
  // ₦500 owed; four tills log forty repayments of ₦20 between them: exactly
  // twenty-five fit, whichever order they arrive in.
  json debt = created("/debts", debt_body({{"amount", 500}}));
  const std::string id = debt["_id"];
  // The threads only count outcomes, and the checks wait until they have finished. The third
  // counter catches any other status, so a clash between writers that surfaced as a server error
  // would not be mistaken for a proper refusal.
  std::atomic<int> accepted{0};
  std::atomic<int> refused{0};
  std::atomic<int> other{0};
  std::vector<std::thread> tills;
  tills.reserve(4);
  for (int t = 0; t < 4; ++t) {
    // Each till makes its own Client instead of sharing the fixture's, so the four send their
    // requests independently of each other.
    tills.emplace_back([&] {
      Client client(port_);
      for (int i = 0; i < 10; ++i) {
        Reply r = client.patch("/api/v1/debts/" + id + "/repay",
                               {{"amount", 20}, {"date", "2026-12-02"}}, token_);
        if (r.status == 200) {
          ++accepted;
        } else if (r.status == 400) {
          ++refused;
        } else {
          ++other;
        }
      }
    });
  }
  for (auto& t : tills) t.join();
  // 500 / 20 = 25 repayments fit and the other 15 of the forty must be refused. If the balance
  // were read and written in separate steps, two tills could both see the last 20 naira and both
  // be accepted.
  EXPECT_EQ(accepted.load(), 25);
  EXPECT_EQ(refused.load(), 15);
  EXPECT_EQ(other.load(), 0);
  json read = api_->get("/api/v1/debts/" + id, token_).body["data"];
  EXPECT_EQ(read["paidAmount"], 500);
  EXPECT_EQ(read["remainingAmount"], 0);
  EXPECT_EQ(read["status"], "PAID");
  // One entry for each accepted repayment: the refused ones left nothing in the history.
  EXPECT_EQ(read["history"].size(), 25u);
}

TEST_F(LedgersApi, ConcurrentRepaymentsAndAdditionsAddUp) {
  // The debt is far larger than all the repayments together, which come to 160.16. None can be
  // refused for want of a balance, whatever the order, so every request has to succeed.
  json debt = created("/debts", debt_body({{"amount", 10000}}));
  const std::string id = debt["_id"];
  std::vector<std::thread> tills;
  tills.reserve(4);
  std::atomic<int> failed{0};
  for (int t = 0; t < 4; ++t) {
    // The thread number is captured by value because the loop changes it while the threads run.
    // The other captures are references to locals that outlive the threads, which are joined
    // below.
    tills.emplace_back([&, t] {
      Client client(port_);
      for (int i = 0; i < 8; ++i) {
        // Alternates by thread and by round, so in each round two tills repay while two add, and
        // each till does four of either kind.
        const bool repay = (t + i) % 2 == 0;
        Reply r = client.patch("/api/v1/debts/" + id + (repay ? "/repay" : "/add-debt"),
                               {{"amount", repay ? 10.01 : 3.5}, {"date", "2026-12-02"}}, token_);
        if (r.status != 200) ++failed;
      }
    });
  }
  for (auto& t : tills) t.join();
  EXPECT_EQ(failed.load(), 0);
  json read = api_->get("/api/v1/debts/" + id, token_).body["data"];
  // Sixteen of each.
  EXPECT_EQ(read["amount"], 10056);
  // Sixteen repayments of 10.01 make 160.16 and sixteen additions of 3.5 make 56, which leaves
  // 10056 - 160.16 = 9895.84. One lost update would show in these figures even if its entry had
  // been logged.
  EXPECT_EQ(read["paidAmount"], 160.16);
  EXPECT_EQ(read["remainingAmount"], 9895.84);
  EXPECT_EQ(read["history"].size(), 32u);
}

// Follows one debt across two features: a part-paid sale creates it, the debts pages list it and
// take the repayment, and the sale is then read again to see the result.
TEST_F(LedgersApi, ASalesDebtRepaidHereIsTheOneTheSalesHistoryShows) {
  std::string item = api_->post("/api/v1/inventory",
                                {{"name", "Rice"},
                                 {"branchId", biz_.first_branch_id},
                                 {"totalQuantity", 10},
                                 {"sellingPricePerPiece", 2500}},
                                token_)
                         .body["data"]["_id"];
  // Two pieces at 2,500 make 5,000. With 1,200 paid at the till, the sale must open a debt with
  // 3,800 left on it.
  json sale = created("/sales", cash_sale(biz_.first_branch_id,
                                          json::array({{{"itemId", item},
                                                        {"quantity", 2},
                                                        {"packageType", "piece"},
                                                        {"sellingPrice", 2500},
                                                        {"discount", 0}}}),
                                          {{"paymentMethod", "partial"},
                                           {"amountPaid", 1200},
                                           {"customerName", "Chika"},
                                           {"customerPhone", "0803"}}));
  const std::string debt_id = sale["debtId"]["_id"];
  // The money paid at the till already counts, so the debt starts out as partially paid and not as
  // unpaid.
  json listed = api_->get("/api/v1/debts?type=RECEIVABLE&status=PARTIALLY_PAID", token_).body;
  ASSERT_EQ(listed["data"].size(), 1u);
  EXPECT_EQ(listed["data"][0]["_id"], debt_id);
  EXPECT_EQ(listed["data"][0]["remainingAmount"], 3800);

  // One kobo too much. The message has to name both the sum offered and the sum owed, and the
  // second is written without decimals because it is a whole number of naira.
  Reply over = api_->patch("/api/v1/debts/" + debt_id + "/repay",
                           {{"amount", 3800.01}, {"date", "2026-12-03"}}, token_);
  EXPECT_EQ(over.status, 400);
  EXPECT_NE(over.raw.find("3,800.01"), std::string::npos) << over.raw;
  EXPECT_NE(over.raw.find("₦3,800 still owed"), std::string::npos) << over.raw;
  ASSERT_EQ(api_->patch("/api/v1/debts/" + debt_id + "/repay",
                        {{"amount", 3800}, {"date", "2026-12-03"}, {"note", "Balance"}}, token_)
                .status,
            200);

  json shown = api_->get("/api/v1/sales/" + sale["_id"].get<std::string>(), token_).body["data"];
  ASSERT_TRUE(shown["debtId"].is_object()) << shown.dump();
  EXPECT_EQ(shown["debtId"]["_id"], debt_id);
  EXPECT_EQ(shown["debtId"]["status"], "PAID");
  // 1,200 from the sale and 3,800 repaid. The history still has a single entry, since what was
  // paid at the till is part of the debt from the start and is not logged as a repayment.
  EXPECT_EQ(shown["debtId"]["paidAmount"], 5000);
  ASSERT_EQ(shown["debtId"]["history"].size(), 1u);
  EXPECT_EQ(shown["debtId"]["history"][0]["amount"], 3800);
  EXPECT_EQ(shown["debtId"]["history"][0]["note"], "Balance");
  // The sale's own balance must follow the debt; a figure fixed at the time of sale would still
  // show 3,800.
  EXPECT_EQ(shown["balanceAmount"], 0);
}

// All the staff here share one role and differ only in the single right granted on top of it. The
// clerk has none, which shows that the role alone opens neither ledger.
TEST_F(LedgersApi, RightsFollowTheKindOfLedger) {
  Session clerk = add_staff(biz_, "clerk@ledgers.ng", "SHOP_ATTENDANT");
  Session debt_keeper =
      add_staff(biz_, "keeper@ledgers.ng", "SHOP_ATTENDANT", {{"view_debtors", true}});
  Session bookkeeper =
      add_staff(biz_, "books@ledgers.ng", "SHOP_ATTENDANT", {{"view_expenses", true}});
  Session buyer = add_staff(biz_, "buyer@ledgers.ng", "SHOP_ATTENDANT", {{"view_creditors", true}});
  json receivable = created("/debts", debt_body());
  json payable = created("/debts", debt_body({{"type", "PAYABLE"}}));
  json expense = created("/expenses", expense_body());
  const std::string r_id = receivable["_id"];
  const std::string p_id = payable["_id"];
  const std::string e_id = expense["_id"];
  // One naira, so that the permitted repayments stay far below the 1,000 owed and can't be refused
  // for their amount.
  json entry = {{"amount", 1}, {"date", "2026-12-02"}};

  // The allowed set names the staff who must succeed. Everyone else on the list must be refused,
  // so each case tests both sides of the rule.
  struct Case {
    const char* method;
    std::string path;
    json body;
    std::set<std::string> allowed;
  };
  // Reading or changing a debt needs the right for that debt's own type. The list without a type
  // is open to either keeper, and the rows it gives them are checked further down.
  const std::vector<Case> cases = {
      {"GET", "/debts?type=RECEIVABLE", nullptr, {"keeper"}},
      {"GET", "/debts", nullptr, {"keeper", "buyer"}},
      {"GET", "/debts?type=PAYABLE", nullptr, {"buyer"}},
      {"GET", "/debts/" + r_id, nullptr, {"keeper"}},
      {"GET", "/debts/" + p_id, nullptr, {"buyer"}},
      {"POST", "/debts", debt_body(), {"keeper"}},
      {"POST", "/debts", debt_body({{"type", "PAYABLE"}}), {"buyer"}},
      {"PATCH", "/debts/" + r_id + "/repay", entry, {"keeper"}},
      {"PATCH", "/debts/" + r_id + "/add-debt", entry, {"keeper"}},
      {"PATCH", "/debts/" + p_id + "/repay", entry, {"buyer"}},
      {"PATCH", "/debts/" + p_id + "/add-debt", entry, {"buyer"}},
      {"GET", "/expenses", nullptr, {"books"}},
      {"GET", "/expenses/" + e_id, nullptr, {"books"}},
      {"POST", "/expenses", expense_body(), {"books"}},
      {"PATCH", "/expenses/" + e_id, expense_body(), {"books"}},
  };
  const std::vector<std::pair<std::string, std::string>> who = {{"clerk", clerk.access},
                                                                {"keeper", debt_keeper.access},
                                                                {"books", bookkeeper.access},
                                                                {"buyer", buyer.access}};
  for (const auto& c : cases) {
    for (const auto& [name, token] : who) {
      // A null body stands for a request that carries none, as for the reads.
      Reply r = api_->send(c.method, "/api/v1" + c.path,
                           c.body.is_null() ? std::nullopt : std::optional<json>(c.body), token);
      if (c.allowed.count(name)) {
        // Only the class of the status is compared, because a creation answers 201 while the reads
        // and edits answer 200.
        EXPECT_EQ(r.status / 100, 2) << name << " " << c.method << " " << c.path << " " << r.raw;
      } else {
        EXPECT_EQ(r.status, 403) << name << " " << c.method << " " << c.path << " " << r.raw;
      }
    }
  }
  // Asked for every kind, each keeper is shown only the ledger it keeps.
  for (const auto& [token, type] : {std::pair{debt_keeper.access, "RECEIVABLE"},
                                    std::pair{buyer.access, "PAYABLE"}, std::pair{token_, ""}}) {
    json rows = api_->get("/api/v1/debts", token).body["data"];
    // Without this an empty list would give an empty set of kinds and hide whether any row had
    // been returned at all.
    ASSERT_FALSE(rows.empty()) << type;
    std::set<std::string> kinds;
    for (const auto& d : rows) kinds.insert(d["type"].get<std::string>());
    // Tests the first character of the text. The empty type is the owner's row, where both kinds
    // must appear.
    if (*type) {
      EXPECT_EQ(kinds, std::set<std::string>{type});
    } else {
      EXPECT_EQ(kinds, (std::set<std::string>{"RECEIVABLE", "PAYABLE"}));
    }
  }
  // Deletes last: the clerk may remove neither, the debtors' keeper not a
  // payable, the creditors' keeper only a payable; the others are kept.
  EXPECT_EQ(api_->del("/api/v1/debts/" + r_id, clerk.access).status, 403);
  EXPECT_EQ(api_->del("/api/v1/debts/" + p_id, clerk.access).status, 403);
  EXPECT_EQ(api_->del("/api/v1/debts/" + p_id, debt_keeper.access).status, 403);
  EXPECT_EQ(api_->del("/api/v1/debts/" + r_id, buyer.access).status, 403);
  EXPECT_EQ(api_->del("/api/v1/expenses/" + e_id, clerk.access).status, 403);
  // The successful delete comes after the refused ones on the same payable. In the other order
  // they would find no record and could not show a refusal for lack of rights.
  EXPECT_EQ(api_->del("/api/v1/debts/" + p_id, buyer.access).status, 200);
  EXPECT_EQ(api_->get("/api/v1/debts/" + r_id, token_).status, 200);
  EXPECT_EQ(api_->get("/api/v1/expenses/" + e_id, token_).status, 200);
  // The sales history still reads a sale's receivable.
  Session historian =
      add_staff(biz_, "history@ledgers.ng", "SHOP_ATTENDANT", {{"view_sales_history", true}});
  EXPECT_EQ(api_->get("/api/v1/debts/" + r_id, historian.access).status, 200);
  // The right to the sales history opens a receivable for reading only; logging a repayment stays
  // closed to it.
  EXPECT_EQ(api_->patch("/api/v1/debts/" + r_id + "/repay", entry, historian.access).status, 403);
}

TEST_F(LedgersApi, AnotherBusinesssLedgersAreNotFound) {
  Registered other = register_business("ledgerstheirs");
  // Makes created() act for the other business for the next two records. The token is put back
  // afterwards, so that the probes are sent by the first owner.
  token_ = other.owner.access;
  const std::string e_id =
      created("/expenses", expense_body({{"branchId", other.first_branch_id}}))["_id"];
  const std::string d_id = created("/debts", debt_body())["_id"];
  token_ = biz_.owner.access;
  // Read with the other owner's token, as the state that the probes must leave untouched.
  json theirs_before = api_->get("/api/v1/debts/" + d_id, other.owner.access).body;
  json entry = {{"amount", 1}, {"date", "2026-12-02"}};
  // The bodies are valid, so a 404 can only come from the record belonging to someone else. It is
  // also the answer for an id that does not exist, so the caller learns nothing about other
  // businesses' records; a 403 would confirm that the id is in use.
  const std::vector<std::tuple<const char*, std::string, json>> probes = {
      {"GET", "/expenses/" + e_id, nullptr},
      {"PATCH", "/expenses/" + e_id, expense_body()},
      {"DELETE", "/expenses/" + e_id, nullptr},
      {"GET", "/debts/" + d_id, nullptr},
      {"PATCH", "/debts/" + d_id + "/repay", entry},
      {"PATCH", "/debts/" + d_id + "/add-debt", entry},
      {"DELETE", "/debts/" + d_id, nullptr},
  };
  for (const auto& [method, path, body] : probes) {
    Reply r = api_->send(method, "/api/v1" + path,
                         body.is_null() ? std::nullopt : std::optional<json>(body), token_);
    EXPECT_EQ(r.status, 404) << method << " " << path << " " << r.raw;
  }
  // Lists are held to the same boundary as single records: the first business has created nothing
  // and must see totals of zero.
  EXPECT_EQ(api_->get("/api/v1/debts", token_).body["meta"]["total"], 0);
  EXPECT_EQ(api_->get("/api/v1/expenses", token_).body["meta"]["total"], 0);
  EXPECT_EQ(api_->get("/api/v1/debts/" + d_id, other.owner.access).body, theirs_before);
  EXPECT_EQ(api_->get("/api/v1/expenses/" + e_id, other.owner.access).status, 200);
}

// A client that loses the answer to a write sends it again with the same key. The second request
// must bring back the first answer without writing anything.
TEST_F(LedgersApi, AReplayedWriteIsPerformedOnce) {
  json debt = created("/debts", debt_body());
  const std::string id = debt["_id"];
  const std::string expense_id = created("/expenses", expense_body())["_id"];
  struct Case {
    const char* method;
    std::string path;
    json body;
    const char* table;
  };
  // The table is the one where a single write adds one row. For entries on a debt that is
  // debt_entries, since the debt itself is only updated.
  const std::vector<Case> cases = {
      {"POST", "/expenses", expense_body(), "expenses"},
      {"POST", "/debts", debt_body(), "debts"},
      {"PATCH",
       "/debts/" + id + "/repay",
       {{"amount", 10}, {"date", "2026-12-02"}},
       "debt_entries"},
      {"PATCH",
       "/debts/" + id + "/add-debt",
       {{"amount", 10}, {"date", "2026-12-02"}},
       "debt_entries"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // The key is new for each case and shared by its two requests. If the cases shared a key, a
    // later write could be taken for a replay of an earlier one.
    std::map<std::string, std::string> key = {
        {"Idempotency-Key", "offline-" + std::to_string(++n)}};
    const std::string before = count(c.table);
    Reply first = api_->send(c.method, "/api/v1" + c.path, c.body, token_, key);
    Reply again = api_->send(c.method, "/api/v1" + c.path, c.body, token_, key);
    EXPECT_EQ(first.status / 100, 2) << c.path << " " << first.raw;
    EXPECT_EQ(again.status, first.status) << c.path;
    // The bodies must be identical, including the id of the new record. A second creation would
    // succeed too, but under an id of its own.
    EXPECT_EQ(again.body, first.body) << c.path;
    EXPECT_EQ(std::stoll(count(c.table)), std::stoll(before) + 1) << c.path;
  }
  json read = api_->get("/api/v1/debts/" + id, token_).body["data"];
  // 1,000 + 10 added, and 10 repaid. Had the replays been carried out, this would read 1,020 and
  // 20.
  EXPECT_EQ(read["amount"], 1010);
  EXPECT_EQ(read["paidAmount"], 10);
  // A replayed delete answers as the first did.
  std::map<std::string, std::string> key = {{"Idempotency-Key", "offline-delete"}};
  // Without the key the second delete would find nothing and answer 404, so its 200 shows that the
  // stored answer was returned.
  Reply gone = api_->send("DELETE", "/api/v1/expenses/" + expense_id, std::nullopt, token_, key);
  Reply again = api_->send("DELETE", "/api/v1/expenses/" + expense_id, std::nullopt, token_, key);
  EXPECT_EQ(gone.status, 200);
  EXPECT_EQ(again.status, 200);
}

}  // namespace
}  // namespace mv::test
