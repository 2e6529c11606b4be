// Bodies built to hurt the service: nested far deeper than any real request,
// repeating keys so that one value hides another, reusing an Idempotency-Key
// for different details, or sending fields to a route that takes none. Each is
// refused with a 400 (or 422) that says why, nothing is stored, and the
// service keeps answering.

#include <string>

#include "test_support.h"

namespace mv::test {
namespace {

constexpr size_t kLimit = 64;  // levels of nesting a body may have

class HostileBodies : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    biz_ = register_business("hostile");
    token_ = biz_.owner.access;
    Reply r = api_->post("/api/v1/inventory",
                         {{"name", "Sachet water"},
                          {"branchId", biz_.first_branch_id},
                          {"totalQuantity", 100},
                          {"sellingPricePerPiece", 500}},
                         token_);
    ASSERT_EQ(r.status, 201) << r.raw;
    item_id_ = r.body["data"]["_id"];
  }

  json item() {
    Reply r = api_->get("/api/v1/inventory/" + item_id_ + "/details", token_);
    EXPECT_EQ(r.status, 200) << r.raw;
    return r.body["data"];
  }

  std::string message_of(const Reply& r) {
    const json& m = r.body["message"];
    if (m.is_string()) return m.get<std::string>();
    return m.dump();
  }

  Registered biz_;
  std::string token_;
  std::string item_id_;
};

// `levels` objects (or arrays) inside each other, the outermost being the body.
std::string nested_objects(size_t levels) {
  std::string s;
  for (size_t i = 1; i < levels; ++i) s += R"({"a":)";
  s += "{}";
  s += std::string(levels - 1, '}');
  return s;
}

std::string nested_arrays_in_field(size_t levels) {
  return R"({"name":)" + std::string(levels - 1, '[') + "1" + std::string(levels - 1, ']') + "}";
}

TEST_F(HostileBodies, BodiesNestedTooDeeplyAreRefusedOnEveryWriteAndTheServiceCarriesOn) {
  json before = item();
  std::string item_path = "/api/v1/inventory/" + item_id_;
  // The shape from the report: tens of thousands of levels used to end the
  // process when the item routes copied the parsed body.
  std::string reported = R"({"x":)" + [] {
    std::string s;
    for (int i = 0; i < 80000; ++i) s += R"({"a":)";
    return s;
  }() + "1" + std::string(80001, '}');
  std::string mixed;
  for (int i = 0; i < 40000; ++i) mixed += R"([{"a":)";
  mixed = "{\"x\":" + mixed + "1" + [] {
    std::string s;
    for (int i = 0; i < 40000; ++i) s += "}]";
    return s;
  }() + "}";

  struct Case {
    std::string method;
    std::string path;
    std::string body;
  };
  const std::vector<Case> table = {
      {"PATCH", item_path, reported},
      {"POST", "/api/v1/inventory", reported},
      {"PATCH", item_path + "/barcode", reported},
      {"POST", "/api/v1/sales", mixed},
      {"POST", "/api/v1/auth/login", reported},  // signed out too
      {"PATCH", item_path, nested_arrays_in_field(200000)},
      {"DELETE", item_path, reported},  // a route that reads no body
      // One level past the limit is refused already.
      {"PATCH", item_path, nested_objects(kLimit + 1)},
      {"POST", "/api/v1/categories/business", nested_arrays_in_field(kLimit + 1)},
  };
  for (const auto& c : table) {
    Reply r = api_->send_raw(c.method, c.path, c.body, token_);
    EXPECT_EQ(r.status, 400) << c.method << " " << c.path << " " << c.body.substr(0, 40) << " "
                             << r.raw;
    EXPECT_NE(message_of(r).find("nested more than 64 levels"), std::string::npos) << r.raw;
    ASSERT_EQ(api_->get("/api/v1/branches", token_).status, 200) << "after " << c.path;
  }
  EXPECT_EQ(item(), before);
  EXPECT_TRUE(api_->get("/api/v1/categories/business", token_).body.empty());
}

TEST_F(HostileBodies, NestingUpToTheLimitIsReadAndBracketsInsideTextDoNotCount) {
  // At the limit the body is read, and refused for what it says instead.
  Reply at_limit =
      api_->send_raw("PATCH", "/api/v1/inventory/" + item_id_, nested_objects(kLimit), token_);
  EXPECT_EQ(at_limit.status, 400) << at_limit.raw;
  EXPECT_NE(message_of(at_limit).find("a is not an accepted field"), std::string::npos)
      << at_limit.raw;

  // Brackets and an escaped quote inside text, far more than the limit.
  std::string brackets = std::string(500, '[') + "{\\\"" + std::string(500, '{');
  Reply long_name = api_->send_raw("POST", "/api/v1/categories/business",
                                   R"({"name": ")" + brackets + R"("})", token_);
  EXPECT_EQ(long_name.status, 400) << long_name.raw;
  EXPECT_NE(message_of(long_name).find("name must be at most"), std::string::npos) << long_name.raw;
  Reply short_name =
      api_->send_raw("POST", "/api/v1/categories/business", R"({"name": "[{[{\"x"})", token_);
  EXPECT_EQ(short_name.status, 201) << short_name.raw;
}

TEST_F(HostileBodies, ARepeatedKeyIsRefusedNamingItAtAnyDepth) {
  json before = item();
  std::string item_path = "/api/v1/inventory/" + item_id_;
  json good_line = {{"itemId", item_id_},
                    {"quantity", 1},
                    {"packageType", "piece"},
                    {"sellingPrice", 500},
                    {"discount", 0}};
  // A sale whose only line names its quantity twice: the checkout showed one
  // figure, the last one would have been charged.
  std::string sale = cash_sale(biz_.first_branch_id, json::array({good_line})).dump();
  std::string twice = sale;
  twice.replace(twice.find(R"("quantity":1)"), 12, R"("quantity":1,"quantity":90)");

  struct Case {
    std::string method;
    std::string path;
    std::string body;
    std::string key;
  };
  const std::vector<Case> table = {
      {"POST", "/api/v1/categories/business", R"({"name": "A", "name": "B"})", "name"},
      // Equal once the escape is read.
      {"POST", "/api/v1/categories/business", R"({"name": "A", "n\u0061me": "B"})", "name"},
      {"PATCH", item_path, R"({"sellingPricePerPiece": 1, "sellingPricePerPiece": 900})",
       "sellingPricePerPiece"},
      {"POST", "/api/v1/sales", twice, "quantity"},
      {"DELETE", item_path, R"({"x": {"y": [{"z": 1, "z": 2}]}})", "z"},
  };
  for (const auto& c : table) {
    Reply r = api_->send_raw(c.method, c.path, c.body, token_);
    EXPECT_EQ(r.status, 400) << c.body << " " << r.raw;
    EXPECT_NE(message_of(r).find("key \"" + c.key + "\" more than once"), std::string::npos)
        << r.raw;
  }
  EXPECT_EQ(item(), before);
  EXPECT_TRUE(api_->get("/api/v1/categories/business", token_).body.empty());
  EXPECT_EQ(api_->get("/api/v1/sales", token_).body["data"].size(), 0u);

  // The same key in sibling objects is no repeat: two lines, each with its own.
  Reply two_lines =
      api_->post("/api/v1/sales",
                 cash_sale(biz_.first_branch_id, json::array({good_line, good_line})), token_);
  EXPECT_EQ(two_lines.status, 201) << two_lines.raw;
}

TEST_F(HostileBodies, AnIdempotencyKeyReusedWithOtherDetailsIsRefusedAndTheFirstAnswerKept) {
  std::map<std::string, std::string> key = {{"Idempotency-Key", "offline-mutation-7"}};
  std::string path = "/api/v1/inventory/" + item_id_ + "/adjust-stock";
  std::string first_body = R"({"adjustmentType": "increase", "quantity": 5, "reason": "Delivery"})";
  Reply first = api_->send_raw("POST", path, first_body, token_, key);
  ASSERT_EQ(first.status, 201) << first.raw;
  json after_first = item();

  // Another quantity under the same key: not performed, and not answered as if it were.
  Reply other = api_->send_raw(
      "POST", path, R"({"adjustmentType": "increase", "quantity": 50, "reason": "Delivery"})",
      token_, key);
  EXPECT_EQ(other.status, 422) << other.raw;
  EXPECT_NE(message_of(other).find("already used with different details"), std::string::npos)
      << other.raw;
  EXPECT_EQ(item(), after_first);

  // The replay of the first request, spaced and ordered differently, still
  // gets the first answer, even after the refused attempt.
  const std::vector<std::string> replays = {
      first_body,
      R"({"reason":"Delivery","quantity":5,"adjustmentType":"increase"})",
      "{\n  \"adjustmentType\" : \"increase\",\n  \"quantity\" : 5,\n  \"reason\" : "
      "\"Delivery\"\n}\n",
  };
  for (const auto& body : replays) {
    Reply again = api_->send_raw("POST", path, body, token_, key);
    EXPECT_EQ(again.status, 201) << body;
    EXPECT_EQ(again.raw, first.raw) << body;
  }
  EXPECT_EQ(item(), after_first);
}

TEST_F(HostileBodies, AnAnswerStoredBeforeBodiesCountedIsStillReplayedByItsRoute) {
  // A queue filled before an upgrade replays after it; its key was stored
  // with the route alone.
  std::string path = "/api/v1/categories/business";
  std::string stored = R"({"data":{"_id":"0123456789abcdef01234567","name":"Old"}})";
  std::string route = "POST " + path;
  sql("INSERT INTO idempotency_keys(business_id, key, fingerprint, status, body, created_at) "
      "VALUES ($1, 'queued-before', $2, 201, $3, 0)",
      {biz_.business_id, route, stored});

  std::map<std::string, std::string> key = {{"Idempotency-Key", "queued-before"}};
  Reply replay = api_->send_raw("POST", path, R"({"name": "Old"})", token_, key);
  EXPECT_EQ(replay.status, 201) << replay.raw;
  EXPECT_EQ(replay.raw, stored);
  EXPECT_EQ(api_->send_raw("PATCH", "/api/v1/inventory/" + item_id_, "{}", token_, key).status,
            409);
  EXPECT_TRUE(api_->get(path, token_).body.empty());
}

TEST_F(HostileBodies, FieldsSentToAWriteThatTakesNoneAreRefusedInsteadOfIgnored) {
  std::string staff_id =
      add_staff(biz_, "clerk@hostile.ng", "SHOP_ATTENDANT").user["_id"].get<std::string>();
  std::string item_path = "/api/v1/inventory/" + item_id_;
  struct Case {
    std::string method;
    std::string path;
    std::string body;
    std::string problem;
  };
  const std::vector<Case> table = {
      {"DELETE", item_path, R"({"onlyIfEmpty": true})", "onlyIfEmpty is not an accepted field"},
      {"PATCH", "/api/v1/users/" + staff_id + "/disable", R"({"until": "2027-01-01"})",
       "until is not an accepted field"},
      {"DELETE", item_path, "{nope", "not valid JSON"},
      {"DELETE", item_path, "[]", "must be a JSON object"},
  };
  for (const auto& c : table) {
    Reply r = api_->send_raw(c.method, c.path, c.body, token_);
    EXPECT_EQ(r.status, 400) << c.path << " " << c.body << " " << r.raw;
    EXPECT_NE(message_of(r).find(c.problem), std::string::npos) << r.raw;
  }
  EXPECT_EQ(api_->get(item_path + "/details", token_).status, 200);
  login("clerk@hostile.ng", "Temp#pass1");  // not disabled

  // No body, or an empty object, is what such a route is sent.
  EXPECT_EQ(api_->send_raw("PATCH", "/api/v1/users/" + staff_id + "/disable", "{}", token_).status,
            200);
  EXPECT_EQ(api_->send_raw("DELETE", item_path, "", token_).status, 200);
}

}  // namespace
}  // namespace mv::test
