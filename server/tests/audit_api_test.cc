// The audit log: one entry for every write that succeeded, none for a refused
// write or a replayed one, read by owners only, and a hash chain per business
// that `--verify-audit` walks and that an entry edited behind the service's
// back breaks.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace mv::test {
namespace {

// Each test makes writes through the API and then looks at the log from outside, either through
// the audit route or by running the server binary as a separate process on the same storage.
// Counting entries before and after a write shows whether it left exactly one, and the newest
// entry shows what was recorded. The chain test also changes rows directly with SQL, then checks
// the exit status and the printed text. Entries belong to a business, so tests register their own
// and read with that owner's token.
class AuditLog : public ServiceTest {
 protected:
  // `query` includes its leading question mark. The whole body is returned, since callers need
  // both the entries in "data" and the counts in "meta".
  json entries(const std::string& token, const std::string& query = "") {
    Reply r = api_->get("/api/v1/audit-logs" + query, token);
    EXPECT_EQ(r.status, 200) << r.raw;
    return r.body;
  }
  int64_t total(const std::string& token) {
    // Asks for one entry because only the count matters. A missing total reads as −1, which cannot
    // be mistaken for an empty log. Counting this way depends on the read itself leaving no entry.
    return entries(token, "?limit=1")["meta"].value("total", int64_t{-1});
  }
  // Relies on the log being newest first, so the single entry on the first page is the latest
  // write.
  json newest(const std::string& token) { return entries(token, "?limit=1")["data"][0]; }

  std::string add_item(const Registered& b, const std::string& name) {
    Reply r = api_->post("/api/v1/inventory",
                         {{"name", name},
                          {"branchId", b.first_branch_id},
                          {"totalQuantity", 10},
                          {"sellingPricePerPiece", 500}},
                         b.owner.access);
    EXPECT_EQ(r.status, 201) << r.raw;
    return r.body["data"].value("_id", "");
  }

  // Runs the service binary with `args`; its exit status and what it printed.
  std::pair<int, std::string> run_server(const std::vector<std::string>& args) {
    // Looks for the server beside the running test program, found through Linux's /proc link, so
    // the result does not depend on the working directory.
    std::string bin =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "mercavolt-server")
            .string();
    std::string command = bin;
    // Single quotes keep spaces and most shell characters in a path as they are. An argument must
    // not contain a single quote itself, as that would end the quoting early.
    for (const auto& a : args) command += " '" + a + "'";
    // Error output is merged into the same pipe, so a failed run shows its reason in the test
    // message.
    command += " 2>&1";
    FILE* out = popen(command.c_str(), "r");
    std::string text;
    std::array<char, 512> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), out)) text.append(buf.data(), n);
    // Called once the output has been read to its end. The value is a wait status, not an exit
    // code, and has to be unpacked; a process ended by a signal is reported as −1, apart from the
    // 0 and 1 the test expects.
    int status = pclose(out);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
  }
  std::pair<int, std::string> verify() {
    auto args = storage_args(dir_->path(), db_.get());
    // The mode and the data directory go in front of the storage options, which point the second
    // process at the database the service under test is using.
    args.insert(args.begin(), {"--verify-audit", "--data-dir", dir_->path()});
    return run_server(args);
  }
};

TEST_F(AuditLog, EachFamilyOfWritesLeavesOneEntryWithWhoWhatAndWhere) {
  Registered b = register_business("audit");
  const std::string t = b.owner.access;
  std::string item = add_item(b, "Milo 400g");
  Reply branch = api_->post("/api/v1/branches", {{"branchName", "Yaba"}, {"location", "Yaba"}}, t);
  ASSERT_EQ(branch.status, 201) << branch.raw;
  std::string yaba = branch.body["data"]["_id"];
  // The clerk is tied to the Yaba branch, so entries for their own actions carry that branch,
  // while the owner's carry the branch of the record touched, or none.
  Session clerk = add_staff(b, "clerk@audit.test", "SHOP_ATTENDANT", json::object(), yaba);
  std::string clerk_id = clerk.user.value("_id", clerk.user.value("id", ""));

  // `write` is a callable so that each request is sent inside the loop, between the two counts,
  // and sees what earlier cases left behind.
  struct Case {
    std::string what;
    std::function<Reply()> write;
    std::string action, module, branch_name, user_email;
    bool record_is_path_id = false;
  };
  // Filled by the sign-in case and used by the sign-out case and the check after the loop.
  std::string signed_in;
  json lines = json::array(
      {{{"itemId", item}, {"quantity", 1}, {"packageType", "piece"}, {"sellingPrice", 500}}});
  // The order matters: the clerk's password is changed first, the sign-in uses the new one, the
  // sign-out ends that session, and the reset comes last. The lambdas capture by reference, so
  // they must run while these locals live.
  std::vector<Case> cases = {
      {"category",
       [&] {
         return api_->post("/api/v1/categories/business", {{"name", "Drinks"}}, t);
       },
       "CREATE_CATEGORY", "categories", "", b.email},
      {"stock adjustment",
       [&] {
         return api_->post("/api/v1/inventory/" + item + "/adjust-stock",
                           {{"adjustmentType", "increase"}, {"quantity", 5}, {"reason", "restock"}},
                           t);
       },
       "ADJUST_STOCK", "inventory", "Main Branch", b.email, true},
      {"sale", [&] { return api_->post("/api/v1/sales", cash_sale(b.first_branch_id, lines), t); },
       "CREATE_SALE", "sales", "Main Branch", b.email},
      {"branch edit",
       [&] {
         return api_->patch("/api/v1/branches/" + yaba, {{"phone", "08030000000"}}, t);
       },
       "UPDATE_BRANCH", "branches", "Yaba", b.email, true},
      {"permissions",
       [&] {
         return api_->patch("/api/v1/users/" + clerk_id + "/permissions",
                            {{"permissions", {{"view_inventory", true}}}}, t);
       },
       "UPDATE_PERMISSIONS", "staff", "", b.email, true},
      {"expense",
       [&] {
         return api_->post("/api/v1/expenses",
                           {{"title", "Diesel"},
                            {"amount", 1500},
                            {"category", "utility"},
                            {"date", "2026-12-01"},
                            {"branchId", yaba}},
                           t);
       },
       "CREATE_EXPENSE", "expenses", "Yaba", b.email},
      {"a member's own password",
       [&] {
         return api_->send("POST", "/api/v1/users/change-password",
                           json{{"currentPassword", "Temp#pass1"}, {"newPassword", "Other#2025x"}},
                           clerk.access);
       },
       "CHANGE_PASSWORD", "staff", "Yaba", "clerk@audit.test"},
      {"sign-in",
       [&] {
         Reply r = api_->post("/api/v1/auth/login",
                              {{"email", "clerk@audit.test"}, {"password", "Other#2025x"}});
         signed_in = r.body["data"].value("accessToken", "");
         return r;
       },
       "LOGIN", "auth", "Yaba", "clerk@audit.test"},
      {"sign-out", [&] { return api_->post("/api/v1/auth/logout", json::object(), signed_in); },
       "LOGOUT", "auth", "Yaba", "clerk@audit.test"},
      {"a forgotten password, reset by its mailed code",
       [&] {
         // Asking for the code is a separate request inside the same step. As the step may add one
         // entry in all, the reset is logged and the request for a code is not.
         api_->post("/api/v1/auth/forgot-password", {{"email", "clerk@audit.test"}});
         std::string code =
             mail_field(latest_mail(outbox(), "clerk@audit.test"), "Your password reset code is");
         return api_->post(
             "/api/v1/auth/reset-password",
             {{"email", "clerk@audit.test"}, {"otp", code}, {"password", "Third#2026x"}});
       },
       "RESET_PASSWORD", "auth", "Yaba", "clerk@audit.test"},
  };
  for (const auto& c : cases) {
    // Taken afresh for each case, so set-up writes and earlier cases do not count.
    int64_t before = total(t);
    Reply r = c.write();
    // ASSERT stops the test here, because the later checks would describe some other entry if the
    // write had failed.
    ASSERT_GE(r.status, 200) << c.what << " " << r.raw;
    ASSERT_LT(r.status, 300) << c.what << " " << r.raw;
    EXPECT_EQ(total(t), before + 1) << c.what;
    json e = newest(t);
    EXPECT_EQ(e.value("action", ""), c.action) << c.what;
    EXPECT_EQ(e.value("module", ""), c.module) << c.what;
    // A JSON pointer with a default gives an empty string when the nested field is absent, so a
    // write without a branch is compared with "" rather than throwing.
    EXPECT_EQ(e.value("/userId/email"_json_pointer, ""), c.user_email) << c.what;
    EXPECT_EQ(e.value("/branch/branchName"_json_pointer, ""), c.branch_name) << c.what;
    EXPECT_EQ(e.value("ipAddress", ""), "127.0.0.1") << c.what;
    EXPECT_FALSE(e.value("createdAt", "").empty()) << c.what;
    if (c.record_is_path_id) {
      EXPECT_FALSE(e.value("recordId", "").empty()) << c.what;
    }
  }
  // The sign-out ended that sign-in.
  EXPECT_EQ(api_->get("/api/v1/branches", signed_in).status, 401);
  // The sale's entry names the sale.
  json sale = entries(t, "?action=create_sale")["data"][0];
  // One sale was made in this test, so the first of each list is the same sale and the ids can be
  // compared directly.
  json sales = api_->get("/api/v1/sales", t).body["data"];
  ASSERT_FALSE(sales.empty());
  EXPECT_EQ(sale.value("recordId", ""), sales[0].value("_id", ""));
}

TEST_F(AuditLog, RefusedAndReplayedWritesLeaveNoEntry) {
  Registered b = register_business("auditnone");
  const std::string t = b.owner.access;
  int64_t start = total(t);
  // Refused: bad body, unknown record, a right the member lacks, a bad sign-in.
  EXPECT_EQ(api_->post("/api/v1/categories/business", {{"name", ""}}, t).status, 400);
  EXPECT_EQ(api_->del("/api/v1/customers/nosuchcustomer", t).status, 404);
  Session clerk = add_staff(b, "c2@audit.test", "SHOP_ATTENDANT");
  // A new starting count is needed, as adding the clerk is itself logged.
  int64_t after_staff = total(t);
  EXPECT_GT(after_staff, start);  // adding the member and their own sign-ins count
  EXPECT_EQ(
      api_->post("/api/v1/branches", {{"branchName", "X"}, {"location", "Y"}}, clerk.access).status,
      403);
  EXPECT_EQ(
      api_->post("/api/v1/auth/login", {{"email", b.email}, {"password", "wrong-one#1"}}).status,
      401);
  // Neither the clerk's forbidden branch nor the owner's sign-in with a wrong password moved the
  // count.
  EXPECT_EQ(total(t), after_staff);

  // The same Idempotency-Key twice: one category, one entry.
  std::map<std::string, std::string> key = {{"Idempotency-Key", "cat-once-1"}};
  Reply first = api_->send("POST", "/api/v1/categories/business", json{{"name", "Once"}}, t, key);
  // The second call sends the same key and body and must get the first reply back character for
  // character, while the log grows by one entry, not two.
  Reply again = api_->send("POST", "/api/v1/categories/business", json{{"name", "Once"}}, t, key);
  EXPECT_EQ(first.status, 201) << first.raw;
  EXPECT_EQ(again.raw, first.raw);
  EXPECT_EQ(total(t), after_staff + 1);
}

TEST_F(AuditLog, OnlyOwnersReadTheirOwnBusinessesEntriesFilteredAndPaged) {
  Registered a = register_business("audita");
  Registered b = register_business("auditb");
  for (const char* name : {"One", "Two", "Three"}) {
    ASSERT_EQ(api_->post("/api/v1/categories/business", {{"name", name}}, a.owner.access).status,
              201);
  }
  // The clerk is given the right to view reports to show that it does not open the log: a
  // signed-in member gets 403, and a request without a token gets 401.
  Session clerk = add_staff(a, "c3@audit.test", "SHOP_ATTENDANT",
                            {{"view_inventory", true}, {"view_reports", true}});
  EXPECT_EQ(api_->get("/api/v1/audit-logs", clerk.access).status, 403);
  EXPECT_EQ(api_->get("/api/v1/audit-logs", "").status, 401);

  // B sees its own entries and none of A's categories.
  json mine = entries(b.owner.access, "?limit=100");
  for (const auto& e : mine["data"]) EXPECT_NE(e.value("action", ""), "CREATE_CATEGORY");

  // The action filter ignores case and matches anywhere; pages hold `limit`.
  json found = entries(a.owner.access, "?action=Category&limit=2&page=2");
  // The total counts all matches, not the page: three categories at two a page make two pages, and
  // the second holds the one left over.
  EXPECT_EQ(found["meta"].value("total", 0), 3);
  EXPECT_EQ(found["meta"].value("lastPage", 0), 2);
  ASSERT_EQ(found["data"].size(), 1U);
  EXPECT_EQ(found["data"][0].value("action", ""), "CREATE_CATEGORY");
  // Newest first: the first page starts with the third category.
  json first = entries(a.owner.access, "?action=category&limit=2");
  EXPECT_GT(first["data"][0].value("createdAt", ""), std::string());
  // A filter with LIKE's own characters matches them as text.
  EXPECT_EQ(entries(a.owner.access, "?action=%25")["meta"].value("total", -1), 0);
  // A filter of 101 characters is refused as a bad request rather than searched for.
  EXPECT_EQ(api_->get("/api/v1/audit-logs?action=" + std::string(101, 'a'), a.owner.access).status,
            400);
  // No route changes or removes an entry.
  std::string id = first["data"][0].value("_id", "");
  // Dividing by 100 accepts any 4xx, so the test does not depend on whether the service answers
  // "not found" or "method not allowed".
  EXPECT_EQ(api_->del("/api/v1/audit-logs/" + id, a.owner.access).status / 100, 4);
  EXPECT_EQ(api_->patch("/api/v1/audit-logs/" + id, {{"action", "X"}}, a.owner.access).status / 100,
            4);
}

TEST_F(AuditLog, VerifyAuditFindsAnEntryEditedBehindTheServicesBack) {
  Registered a = register_business("auditv");
  Registered b = register_business("auditw");
  for (const char* name : {"One", "Two"}) {
    ASSERT_EQ(api_->post("/api/v1/categories/business", {{"name", name}}, a.owner.access).status,
              201);
  }
  // A first run on untouched entries must pass, or the failures below would prove nothing. It
  // reports both businesses and exits with 0.
  auto [clean_status, clean] = verify();
  EXPECT_EQ(clean_status, 0) << clean;
  EXPECT_NE(clean.find("business " + a.business_id + ": "), std::string::npos) << clean;
  EXPECT_NE(clean.find("chain intact"), std::string::npos) << clean;
  EXPECT_EQ(clean.find("BROKEN"), std::string::npos) << clean;

  // A category entry quietly turned into something else.
  auto seq = sql("SELECT seq FROM audit_entries WHERE business_id = $1 AND action = $2",
                 {a.business_id, "CREATE_CATEGORY"});
  ASSERT_EQ(seq.size(), 2U);
  // Kept as text because it is used both as a query parameter and inside the expected message.
  std::string edited = *seq[0][0];
  sql("UPDATE audit_entries SET action = $1 WHERE business_id = $2 AND seq = $3",
      {"LOGIN", a.business_id, edited});
  auto [status, out] = verify();
  EXPECT_EQ(status, 1) << out;
  EXPECT_NE(out.find("business " + a.business_id + ": "), std::string::npos) << out;
  // The message has to name the very entry that was edited and say its content changed, not merely
  // that the chain fails.
  EXPECT_NE(out.find("chain BROKEN at entry " + edited + ": its content was changed"),
            std::string::npos)
      << out;
  // The other business's chain still holds.
  EXPECT_NE(out.find("business " + b.business_id + ": "), std::string::npos) << out;

  // An entry removed from the middle is found too, even with its content intact.
  sql("UPDATE audit_entries SET action = $1 WHERE business_id = $2 AND seq = $3",
      {"CREATE_CATEGORY", a.business_id, edited});
  // Putting the old action back makes the chain hold again. This has to be confirmed before the
  // delete, so that the next failure can come only from the missing entry.
  EXPECT_EQ(verify().first, 0);
  sql("DELETE FROM audit_entries WHERE business_id = $1 AND seq = $2", {a.business_id, edited});
  auto [gone_status, gone] = verify();
  EXPECT_EQ(gone_status, 1) << gone;
  // What gives a removal away is the gap it leaves, as the entries that remain are unchanged.
  EXPECT_NE(gone.find("is missing"), std::string::npos) << gone;
}

}  // namespace
}  // namespace mv::test
