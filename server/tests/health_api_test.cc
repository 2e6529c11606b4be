// A till asks the service whether it is up before anyone has signed in, so
// the answer must need no sign-in and must tell nothing about any business.
#include "test_support.h"

namespace mv::test {
namespace {

using HealthApi = ServiceTest;

TEST_F(HealthApi, AnswersOkToAnyoneWhateverTheirToken) {
  for (const std::string token : {"", "not-a-token", "expired.jwt.value"}) {
    Reply r = api_->get("/api/v1/health", token);
    EXPECT_EQ(r.status, 200) << "token '" << token << "': " << r.raw;
    EXPECT_EQ(r.body, json({{"status", "ok"}})) << "token '" << token << "'";
  }
}

TEST_F(HealthApi, SaysNothingAboutTheBusinessesItHolds) {
  Reply empty = api_->get("/api/v1/health");
  Registered b = register_business("health");
  Reply withData = api_->get("/api/v1/health", b.owner.access);
  EXPECT_EQ(withData.status, 200);
  EXPECT_EQ(withData.raw, empty.raw);
  EXPECT_EQ(withData.raw.find(b.business_id), std::string::npos);
}

TEST_F(HealthApi, OnlyReads) {
  EXPECT_EQ(api_->post("/api/v1/health", json::object()).status, 405);
  EXPECT_EQ(api_->del("/api/v1/health").status, 405);
}

}  // namespace
}  // namespace mv::test
