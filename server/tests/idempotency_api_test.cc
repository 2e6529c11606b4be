// A write carrying an Idempotency-Key is performed at most once; repeats get
// the first answer. The offline queues rely on this when they replay.
#include <thread>

#include "test_support.h"

namespace mv::test {
namespace {

using IdempotencyApi = ServiceTest;

// Both sends carry the same key, body and sign-in. The answers are compared as raw text, so a
// repeat that rebuilt its answer with a new id would show up even if its status were right.
TEST_F(IdempotencyApi, ARepeatedKeyCreatesOneRecordAndRepeatsTheFirstAnswer) {
  Registered b = register_business("idem");
  std::map<std::string, std::string> key = {{"Idempotency-Key", "offline-mutation-1-abc123"}};
  // The key goes in as an extra header, which is why this uses send; the plain post further down
  // carries none.
  Reply first = api_->send("POST", "/api/v1/categories/business", json{{"name", "Drinks"}},
                           b.owner.access, key);
  Reply again = api_->send("POST", "/api/v1/categories/business", json{{"name", "Drinks"}},
                           b.owner.access, key);
  ASSERT_EQ(first.status, 201) << first.raw;
  EXPECT_EQ(again.status, 201);
  EXPECT_EQ(again.raw, first.raw);
  // This listing is a bare array, unlike /branches, which wraps its rows in "data". One entry
  // means the second send added nothing.
  EXPECT_EQ(api_->get("/api/v1/categories/business", b.owner.access).body.size(), 1u);

  // Without a key the same request is a second, refused, attempt.
  EXPECT_EQ(api_->post("/api/v1/categories/business", {{"name", "Drinks"}}, b.owner.access).status,
            409);
}

// Eight clients send the same key at about the same time, so a repeat may arrive while the first
// attempt is still being performed. It must get that attempt's answer then too, not an error and
// not a second branch.
TEST_F(IdempotencyApi, ConcurrentRepeatsOfOneKeyStillCreateOneRecord) {
  Registered b = register_business("burst");
  // Sized before the threads start: each thread writes only its own element and the vector never
  // grows, so no lock is needed.
  std::vector<Reply> replies(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < replies.size(); ++i) {
    // i is captured by value because the loop goes on changing it while the threads run;
    // everything else is shared by reference.
    threads.emplace_back([&, i] {
      // Each thread has a client of its own rather than sharing api_, so the requests can really
      // overlap.
      Client c(port_);
      replies[i] =
          c.send("POST", "/api/v1/branches", json{{"branchName", "Twin"}, {"location", "Aba"}},
                 b.owner.access, {{"Idempotency-Key", "sale-PENDING-42"}});
    });
  }
  // The threads write into locals of this test, so they must all end before the replies are read
  // or the locals go away.
  for (auto& t : threads) t.join();
  for (const auto& r : replies) {
    EXPECT_EQ(r.status, 201) << r.raw;
    // Which thread got there first is not known and does not matter: if all eight equal
    // replies[0], they all equal each other.
    EXPECT_EQ(r.raw, replies[0].raw);
  }
  // Registration already gives the business one branch, so one creation makes 2.
  EXPECT_EQ(api_->get("/api/v1/branches", b.owner.access).body["data"].size(), 2u);
}

// Only a successful answer may be kept under a key. If the 400 were kept, a client that corrected
// its request would go on getting the old refusal.
TEST_F(IdempotencyApi, AFailedAttemptIsNotRememberedSoTheCorrectedRetryIsPerformed) {
  Registered b = register_business("retry");
  std::map<std::string, std::string> key = {{"Idempotency-Key", "k-retry"}};
  // The name is a number where text is expected, so the request is refused before anything is
  // created.
  Reply bad =
      api_->send("POST", "/api/v1/categories/business", json{{"name", 7}}, b.owner.access, key);
  EXPECT_EQ(bad.status, 400);
  // Same key, different body. This passes only if the failed attempt left nothing behind: a key
  // that has been used is refused with 409 for another request, as the next test shows.
  Reply good = api_->send("POST", "/api/v1/categories/business", json{{"name", "Seven"}},
                          b.owner.access, key);
  EXPECT_EQ(good.status, 201);
}

// A key belongs to the request it first came with. Answering another request with the stored reply
// would tell the client that a branch was made when none was.
TEST_F(IdempotencyApi, AKeyReusedForAnotherRequestIsRefused) {
  Registered b = register_business("reuse");
  std::map<std::string, std::string> key = {{"Idempotency-Key", "k-1"}};
  // Asserted, because the rest means nothing unless the key has been taken by a successful
  // request.
  ASSERT_EQ(
      api_->send("POST", "/api/v1/categories/business", json{{"name", "A"}}, b.owner.access, key)
          .status,
      201);
  Reply other = api_->send("POST", "/api/v1/branches", json{{"branchName", "X"}, {"location", "Y"}},
                           b.owner.access, key);
  EXPECT_EQ(other.status, 409);
  // Only the branch from registration is there, so the refused request created nothing.
  EXPECT_EQ(api_->get("/api/v1/branches", b.owner.access).body["data"].size(), 1u);
}

// The repeat must return the stored answer without touching the record, even when the record has
// changed since.
TEST_F(IdempotencyApi, APatchRepeatedWithItsKeyIsNotAppliedTwice) {
  Registered b = register_business("patch");
  std::string id = api_->post("/api/v1/categories/business", {{"name", "Old"}}, b.owner.access)
                       .body["data"]["_id"];
  std::map<std::string, std::string> key = {{"Idempotency-Key", "rename-1"}};
  Reply first = api_->send("PUT", "/api/v1/categories/business/" + id, json{{"name", "New"}},
                           b.owner.access, key);
  ASSERT_EQ(first.status, 200);
  // Someone renames it meanwhile; the replayed change must not undo that.
  ASSERT_EQ(
      api_->put("/api/v1/categories/business/" + id, {{"name", "Newer"}}, b.owner.access).status,
      200);
  // The same request as the first, sent after the name became "Newer". Performed again, it would
  // set the name back to "New".
  Reply replay = api_->send("PUT", "/api/v1/categories/business/" + id, json{{"name", "New"}},
                            b.owner.access, key);
  // The old answer comes back word for word, although it no longer matches the record.
  EXPECT_EQ(replay.raw, first.raw);
  EXPECT_EQ(api_->get("/api/v1/categories/business", b.owner.access).body[0]["name"], "Newer");
}

// The space makes the key unacceptable. The request is refused outright instead of being performed
// as if it had no key, so the list stays empty.
TEST_F(IdempotencyApi, AMalformedKeyIsRefused) {
  Registered b = register_business("badkey");
  Reply r = api_->send("POST", "/api/v1/categories/business", json{{"name", "A"}}, b.owner.access,
                       {{"Idempotency-Key", "has space"}});
  EXPECT_EQ(r.status, 400);
  EXPECT_TRUE(api_->get("/api/v1/categories/business", b.owner.access).body.empty());
}

// The offline queues resend whatever write was cut off; every write route must
// store its first answer under the key, or a resend would be performed again.
TEST_F(IdempotencyApi, EveryWriteRouteAnswersARepeatOfItsKeyWithTheFirstAnswer) {
  Registered b = register_business("everyroute");
  const std::string& t = b.owner.access;
  // Creates a record and returns its id for use in a path. It uses EXPECT because ASSERT returns
  // without a value, which does not compile in a function that returns a string; the message names
  // the path that failed.
  auto fresh_id = [&](const std::string& path, const json& body) {
    Reply r = api_->post("/api/v1" + path, body, t);
    EXPECT_EQ(r.status, 201) << path << " " << r.raw;
    return r.body["data"].value("_id", "");
  };
  // One counter for all the makers below, so no two records they create share a name or an e-mail
  // address.
  static int n = 0;
  auto branch = [&] {
    return fresh_id("/branches", {{"branchName", "B" + std::to_string(++n)}, {"location", "L"}});
  };
  auto category = [&] {
    return fresh_id("/categories/business", {{"name", "C" + std::to_string(++n)}});
  };
  auto staff = [&] {
    return fresh_id("/users", {{"name", "S"},
                               {"email", "s" + std::to_string(++n) + "@every.ng"},
                               {"phone", "1"},
                               {"password", "Staff#pw12"},
                               {"role", "SHOP_ATTENDANT"}});
  };
  // Fifty pieces in stock leave room for the sale of 1 and the decrease of 5 further down. Every
  // call makes a new item.
  auto item = [&] {
    return fresh_id("/inventory", {{"name", "Item " + std::to_string(++n)},
                                   {"branchId", b.first_branch_id},
                                   {"totalQuantity", 50},
                                   {"sellingPricePerPiece", 100}});
  };
  auto customer = [&] { return fresh_id("/customers", {{"name", "K" + std::to_string(++n)}}); };
  // Builds only the body of a sale, but calling it creates the item being sold. The price matches
  // the 100 the item was given.
  auto sale = [&] {
    return json{{"items", json::array({{{"itemId", item()},
                                        {"quantity", 1},
                                        {"packageType", "piece"},
                                        {"sellingPrice", 100},
                                        {"discount", 0}}})},
                {"paymentMethod", "cash"},
                {"branchId", b.first_branch_id},
                {"customerName", "Walk-in Customer"}};
  };
  // The id is fixed here, so the DELETE entry in the list can name INV-1 without reading an answer
  // first. The estimate does the same with EST-1.
  auto invoice = [] {
    return json{{"id", "INV-1"},        {"client", "A"},       {"amount", 5},
                {"date", "2026-12-01"}, {"due", "2026-12-02"}, {"status", "Paid"}};
  };
  auto estimate = [] {
    return json{{"id", "EST-1"},        {"client", "A"},        {"amount", 5},
                {"date", "2026-12-01"}, {"validity", "7 days"}, {"status", "Pending"}};
  };
  // One write to try. An empty body means that the request is sent without one.
  struct Write {
    std::string method;
    std::string path;
    std::optional<json> body;
  };
  // Building this list already creates the records its paths name, before any write in it is sent.
  // Each entry gets a record of its own, so deleting one branch or item does not spoil another
  // entry. The order matters for invoices and estimates, whose DELETE needs the POST above it.
  const std::vector<Write> writes = {
      {"POST", "/branches", json{{"branchName", "Replayed"}, {"location", "Yaba"}}},
      {"PATCH", "/branches/" + branch(), json{{"location", "Ikeja"}}},
      {"DELETE", "/branches/" + branch(), std::nullopt},
      {"POST", "/categories/business", json{{"name", "Replayed"}}},
      {"PUT", "/categories/business/" + category(), json{{"name", "Renamed"}}},
      {"DELETE", "/categories/business/" + category(), std::nullopt},
      {"POST", "/users",
       json{{"name", "R"},
            {"email", "replayed@every.ng"},
            {"phone", "1"},
            {"password", "Staff#pw12"},
            {"role", "SHOP_ATTENDANT"}}},
      {"PATCH", "/users/" + staff(), json{{"phone", "0809"}}},
      {"DELETE", "/users/" + staff(), std::nullopt},
      {"PATCH", "/users/" + staff() + "/disable", std::nullopt},
      {"PATCH", "/users/" + staff() + "/enable", std::nullopt},
      {"PATCH", "/users/" + staff() + "/reset-password", json{{"newPassword", "Reset#pw12"}}},
      {"PATCH", "/users/" + staff() + "/permissions",
       json{{"permissions", {{"view_inventory", true}}}}},
      {"POST", "/inventory",
       json{{"name", "Replayed item"}, {"branchId", b.first_branch_id}, {"totalQuantity", 1}}},
      {"PATCH", "/inventory/" + item(), json{{"size", "50kg"}}},
      {"DELETE", "/inventory/" + item(), std::nullopt},
      {"POST", "/inventory/" + item() + "/adjust-stock",
       json{{"adjustmentType", "decrease"}, {"quantity", 5}, {"reason", "damaged"}}},
      {"PATCH", "/inventory/" + item() + "/barcode", json{{"barcode", "5012345678900"}}},
      {"POST", "/inventory/" + item() + "/barcode/generate", std::nullopt},
      {"POST", "/sales", sale()},
      {"POST", "/customers", json{{"name", "Replayed customer"}}},
      {"PATCH", "/customers/" + customer(), json{{"city", "Enugu"}}},
      {"PATCH", "/customers/" + customer() + "/archive", std::nullopt},
      {"DELETE", "/customers/" + customer(), std::nullopt},
      {"POST", "/invoices", invoice()},
      {"DELETE", "/invoices/INV-1", std::nullopt},
      {"POST", "/estimates", estimate()},
      {"DELETE", "/estimates/EST-1", std::nullopt},
      {"DELETE", "/alerts/low-stock-" + item(), std::nullopt},
      // Last: it changes the owner's password (the current sign-in goes on).
      {"POST", "/users/change-password",
       json{{"newPassword", "Second#pw12"}, {"currentPassword", kStrongPassword}}},
  };
  for (size_t i = 0; i < writes.size(); ++i) {
    const Write& w = writes[i];
    // The index makes the key different for each entry, since a key reused for another request is
    // refused.
    std::map<std::string, std::string> key = {{"Idempotency-Key", "every-" + std::to_string(i)}};
    Reply first = api_->send(w.method, "/api/v1" + w.path, w.body, t, key);
    // A first attempt that fails would prove nothing, because failures are not remembered, so the
    // test stops here and names the route.
    ASSERT_TRUE(first.status >= 200 && first.status < 300)
        << w.method << " " << w.path << " -> " << first.status << " " << first.raw;
    // Many of these would answer differently if performed again: a deleted item is no longer
    // found, and after the password change the current password sent here is no longer the right
    // one.
    Reply again = api_->send(w.method, "/api/v1" + w.path, w.body, t, key);
    EXPECT_EQ(again.status, first.status) << w.method << " " << w.path << " " << again.raw;
    EXPECT_EQ(again.raw, first.raw) << w.method << " " << w.path;
  }
}

}  // namespace
}  // namespace mv::test
