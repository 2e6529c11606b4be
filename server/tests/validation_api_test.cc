// Bad input is refused with 400 and a message that says what is wrong, and
// nothing of it is stored.
#include "test_support.h"

namespace mv::test {
namespace {

using ValidationApi = ServiceTest;

// Sends broken, incomplete or out-of-range requests to the running service and checks both the
// refusal and what is stored afterwards. The main test walks a table of BadInput rows, posts each
// body as raw text and looks for the expected phrase, either in a list of problems or in a single
// message. Afterwards it reads categories, branches, users and permissions back through the API,
// so a row that was refused but still stored would show. Smaller tests cover an oversized body,
// paging limits and unknown routes. Each test registers its own business and sends its requests
// with the owner's token.
struct BadInput {
  const char* method;
  const char* path;
  std::string body;      // raw text, so that broken JSON can be sent
  const char* expected;  // a message (or one item of the list) contains this
  bool list;             // field problems come as a list of strings
};

TEST_F(ValidationApi, BadBodiesAreRefusedWithAClearMessageAndStoreNothing) {
  Registered b = register_business("val");
  std::string staff_id =
      add_staff(b, "staff@val.ng", "SHOP_ATTENDANT").user["_id"].get<std::string>();
  // Counted after the business and the staff member are set up, so mail sent for them is not
  // blamed on the bad requests.
  int mails_before = count_mail(outbox());
  // The PATCH rows keep a pointer into this string, so it must outlive the table and must not be
  // changed after the table is built.
  std::string perms = "/api/v1/users/" + staff_id + "/permissions";

  // Rows marked false fail as a whole body (broken JSON, an array) or on the password's length,
  // and get one string. Inside these raw strings \n is a JSON escape, so the service sees a real
  // line break in the name.
  const std::vector<BadInput> table = {
      {"POST", "/api/v1/categories/business", R"({"name": 5})", "name must be a string", true},
      {"POST", "/api/v1/categories/business", R"({})", "name is required", true},
      {"POST", "/api/v1/categories/business", R"({"name": "   "})", "name must not be empty", true},
      {"POST", "/api/v1/categories/business", R"({"name": "Ok", "colour": "red"})",
       "colour is not an accepted field", true},
      {"POST", "/api/v1/categories/business", R"({"name": "Ok", "isActive": "true"})",
       "isActive must be true or false", true},
      {"POST", "/api/v1/categories/business", R"({"name": "Ok",)", "not valid JSON", false},
      {"POST", "/api/v1/categories/business", R"([{"name": "Ok"}])", "must be a JSON object",
       false},
      {"POST", "/api/v1/categories/business", R"({"name": "x\nBcc: a@b.c"})",
       "must not contain line breaks", true},
      {"POST", "/api/v1/branches", R"({"branchName": "Ikoyi"})", "location is required", true},
      {"POST", "/api/v1/branches", R"({"branchName": "Ikoyi", "location": "L", "email": "no"})",
       "email must be a valid email address", true},
      {"POST", "/api/v1/branches", R"({"branchName": "I", "location": "L", "status": "closed"})",
       "status must be one of", true},
      {"POST", "/api/v1/users",
       R"({"name": "A", "email": "a@val.ng", "phone": "1", "role": "BUSINESS_OWNER"})",
       "role must be one of", true},
      {"POST", "/api/v1/users",
       R"({"name": "A", "email": "a@val", "phone": "1", "role": "SHOP_ATTENDANT"})",
       "email must be a valid email address", true},
      {"POST", "/api/v1/users",
       R"({"name": "A", "email": "a@val.ng", "phone": "1", "password": "short", "role": "SHOP_ATTENDANT"})",
       "at least 8 characters", false},
      {"PATCH", perms.c_str(), R"({"permissions": {"view_staff": "true"}})",
       "permissions.view_staff must be true or false", true},
      {"PATCH", perms.c_str(), R"({"permissions": {"launch_rockets": true}})",
       "permissions.launch_rockets is not a permission", true},
      {"POST", "/api/v1/business/register", R"({"businessName": "X"})", "ownerEmail is required",
       true},
      {"POST", "/api/v1/auth/login", R"({"email": "a@b.ng", "password": 12345678})",
       "password must be a string", true},
      {"POST", "/api/v1/auth/verify-otp", R"({"email": "a@b.ng", "otp": "12ab56"})",
       "otp must be the 6-digit code", true},
  };
  for (const auto& row : table) {
    Reply r = api_->send_raw(row.method, row.path, row.body, b.owner.access);
    EXPECT_EQ(r.status, 400) << row.method << " " << row.path << " " << row.body << " " << r.raw;
    // If the reply has no message, this lookup gives null, and the shape checks below then fail
    // and print the raw reply.
    const json& m = r.body["message"];
    if (row.list) {
      ASSERT_TRUE(m.is_array()) << r.raw;
      // One matching item is enough, since a row may have other problems in its list too.
      bool found = false;
      for (const auto& item : m)
        found = found || item.get<std::string>().find(row.expected) != std::string::npos;
      EXPECT_TRUE(found) << row.body << " -> " << r.raw;
    } else {
      ASSERT_TRUE(m.is_string()) << r.raw;
      EXPECT_NE(m.get<std::string>().find(row.expected), std::string::npos) << r.raw;
    }
  }

  // Several problems are reported together.
  Reply many = api_->send_raw("POST", "/api/v1/branches", R"({"branchName": 1, "extra": 2})",
                              b.owner.access);
  // The three are branchName not being a string, location missing and extra not being accepted.
  // The check must not stop at the first problem.
  EXPECT_EQ(many.body["message"].size(), 3u) << many.raw;

  // Nothing was stored and no mail was sent.
  EXPECT_TRUE(api_->get("/api/v1/categories/business", b.owner.access).body.empty());
  // The one branch is there from registration, and the two users below are the owner and the staff
  // member added above. A higher count means that a refused row was stored.
  EXPECT_EQ(api_->get("/api/v1/branches", b.owner.access).body["data"].size(), 1u);
  EXPECT_EQ(api_->get("/api/v1/users", b.owner.access).body["data"].size(), 2u);
  // Still empty, so neither PATCH left a permission behind, known or unknown.
  EXPECT_EQ(api_->get(perms, b.owner.access).body["data"]["permissions"], json::object());
  EXPECT_EQ(count_mail(outbox()), mails_before);
}

TEST_F(ValidationApi, ATenMegabyteBodyIsRefusedAndTheServiceCarriesOn) {
  Registered b = register_business("big");
  // Well-formed JSON of 10,485,772 bytes: 10,485,760 letters and 12 characters around them. The
  // syntax gives no reason to refuse it.
  std::string huge = R"({"name": ")" + std::string(size_t{10} * 1024 * 1024, 'x') + R"("})";
  Reply r = api_->send_raw("POST", "/api/v1/categories/business", huge, b.owner.access);
  // Only the first 200 characters are printed, in case the reply repeats the huge body.
  EXPECT_EQ(r.status, 400) << r.raw.substr(0, 200);
  EXPECT_NE(r.body["message"].get<std::string>().find("too large"), std::string::npos);
  // A normal answer to this request shows that the service still works after the big body, and the
  // empty list that no category was made from it.
  EXPECT_TRUE(api_->get("/api/v1/categories/business", b.owner.access).body.empty());
}

TEST_F(ValidationApi, PagingParametersMustBeSensible) {
  Registered b = register_business("page");
  // The last query pairs an ordinary page with a negative limit, so limit has to be checked when
  // page is given as well.
  for (const char* q : {"page=0", "page=abc", "limit=0", "limit=101", "page=1&limit=-5"}) {
    Reply r = api_->get(std::string("/api/v1/categories/business?") + q, b.owner.access);
    EXPECT_EQ(r.status, 400) << q;
    EXPECT_TRUE(r.body["message"].is_array());
  }
}

TEST_F(ValidationApi, UnknownRoutesAndImpossibleIdsAnswerNotFound) {
  Registered b = register_business("nf");
  EXPECT_EQ(api_->get("/api/v1/nothing-here", b.owner.access).status, 404);
  // Decodes to ' OR 1=1, a piece of SQL in place of an id. It must be treated as an id that
  // matches nothing: neither a list of branches nor a server error.
  EXPECT_EQ(api_->get("/api/v1/branches/'%20OR%201=1", b.owner.access).status, 404);
  // Has the length and digits of a real id but belongs to no branch, so the lookup itself has to
  // come back empty.
  EXPECT_EQ(api_->get("/api/v1/branches/aaaaaaaaaaaaaaaaaaaaaaaa", b.owner.access).status, 404);
  // The path exists but does not take POST, so the answer is 405 and not the 404 of an unknown
  // path.
  EXPECT_EQ(api_->send("POST", "/api/v1/business/profile", json::object(), b.owner.access).status,
            405);
}

}  // namespace
}  // namespace mv::test
