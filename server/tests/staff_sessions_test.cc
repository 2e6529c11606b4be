// How a manager's change to a staff account reaches the member's sign-ins:
// at once, on the very next request, on every device the member uses.
#include <vector>

#include "test_support.h"

namespace mv::test {
namespace {

using StaffSessions = ServiceTest;

// The member is signed in on two tills; disabling, resetting the password or
// removing the account ends both, refresh tokens included, and leaves the
// manager's own session alone.
TEST_F(StaffSessions, EndingAMembersAccessEndsEveryOneOfTheirSignIns) {
  Registered biz = register_business("ends");
  struct Case {
    const char* name;
    const char* method;
    const char* action;  // after /users/<id>
    json body;
  };
  const std::vector<Case> cases = {
      {"disable", "PATCH", "/disable", json::object()},
      {"reset", "PATCH", "/reset-password", {{"newPassword", "Other#pass7"}}},
      {"remove", "DELETE", "", nullptr},
  };
  for (const auto& c : cases) {
    std::string email = std::string(c.name) + "@ends.ng";
    Session first = add_staff(biz, email, "SHOP_ATTENDANT", {{"view_customers", true}});
    Session second = login(email, "Temp#pass1");
    std::string id = first.user["_id"];
    for (const Session* s : {&first, &second}) {
      ASSERT_EQ(api_->get("/api/v1/customers", s->access).status, 200) << c.name;
    }

    std::optional<json> body;
    if (!c.body.is_null()) body = c.body;
    Reply r = api_->send(c.method, "/api/v1/users/" + id + c.action, body, biz.owner.access);
    ASSERT_EQ(r.status, 200) << c.name << " " << r.raw;

    for (const Session* s : {&first, &second}) {
      EXPECT_EQ(api_->get("/api/v1/customers", s->access).status, 401) << c.name;
      EXPECT_EQ(
          api_->post("/api/v1/auth/refresh", {{"userId", id}, {"refreshToken", s->refresh}}).status,
          401)
          << c.name;
    }
    EXPECT_EQ(api_->get("/api/v1/users", biz.owner.access).status, 200) << c.name;
  }
}

// Grants are read from the account on every request: taking one away, by
// sending the whole map with it set to false, refuses the next request, and a
// stored false entry reads back as false.
TEST_F(StaffSessions, APermissionTakenAwayIsRefusedOnTheNextRequest) {
  Registered biz = register_business("takeaway");
  Session clerk = add_staff(biz, "clerk@takeaway.ng", "SHOP_ATTENDANT",
                            {{"view_customers", true}, {"manage_inventory", true}});
  std::string id = clerk.user["_id"];
  ASSERT_EQ(api_->get("/api/v1/customers", clerk.access).status, 200);
  ASSERT_EQ(api_->get("/api/v1/inventory", clerk.access).status, 200);

  json map = {{"view_customers", false}, {"manage_inventory", true}, {"view_staff", false}};
  ASSERT_EQ(
      api_->patch("/api/v1/users/" + id + "/permissions", {{"permissions", map}}, biz.owner.access)
          .status,
      200);
  EXPECT_EQ(api_->get("/api/v1/customers", clerk.access).status, 403);
  // view_inventory still follows from manage_inventory.
  EXPECT_EQ(api_->get("/api/v1/inventory", clerk.access).status, 200);
  Reply stored = api_->get("/api/v1/users/" + id + "/permissions", biz.owner.access);
  EXPECT_EQ(stored.body["data"]["permissions"], map);

  map["manage_inventory"] = false;
  ASSERT_EQ(
      api_->patch("/api/v1/users/" + id + "/permissions", {{"permissions", map}}, biz.owner.access)
          .status,
      200);
  EXPECT_EQ(api_->get("/api/v1/inventory", clerk.access).status, 403);
}

}  // namespace
}  // namespace mv::test
