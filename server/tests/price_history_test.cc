// A sale rung up on a till that could not reach the service arrives later,
// perhaps after the owner changed a price. Its lines are checked against the
// prices the items listed when it was rung up, within a window, and a price
// an item never had still needs the right to change prices.
#include <cstdint>
#include <string>

#include "features/sales/sales.h"
#include "http/views.h"
#include "test_support.h"

namespace mv::test {
namespace {

constexpr int64_t kMinute = int64_t{60} * 1000;
constexpr int64_t kHour = 60 * kMinute;
constexpr int64_t kDay = 24 * kHour;

std::string iso(int64_t ms) { return http::iso_time(ms); }

struct Case {
  const char* name;
  // Rung up this long after the item was created (its first price, ₦1,000,
  // held for an hour; then ₦1,500). Unset: the sale carries no time.
  std::optional<int64_t> sold_after_ms;
  double price;
  bool seller_may_change_prices;
  // When the sale reaches the service, after the item was created.
  int64_t arrives_after_ms;
  int expected_status;
};

class PriceAtSaleTime : public ServiceTest, public ::testing::WithParamInterface<Case> {};

TEST_P(PriceAtSaleTime, LinePriceCheckedAgainstThePriceOfThatMoment) {
  const Case& c = GetParam();
  Registered biz = register_business("prices");
  Reply made = api_->post("/api/v1/inventory",
                          {{"name", "Garri 1kg"},
                           {"branchId", biz.first_branch_id},
                           {"totalQuantity", 50},
                           {"quantityInPiece", 50},
                           {"sellingPricePerPiece", 1000}},
                          biz.owner.access);
  ASSERT_EQ(made.status, 201) << made.raw;
  const std::string item = made.body["data"].value("_id", "");
  const int64_t created = clock_.now_ms();
  json seller_rights = {{"create_sales", true}};
  if (c.seller_may_change_prices) seller_rights["edit_checkout_selling_price"] = true;
  Session seller = add_staff(biz, "till@prices.ng", "SHOP_ATTENDANT", seller_rights);

  // Sessions do not last the hours moved here: each step signs in afresh.
  clock_.advance_ms(kHour);
  Session owner = login(biz.email, kStrongPassword);
  Reply changed =
      api_->patch("/api/v1/inventory/" + item, {{"sellingPricePerPiece", 1500}}, owner.access);
  ASSERT_EQ(changed.status, 200) << changed.raw;
  clock_.advance_ms(c.arrives_after_ms - kHour);
  owner = login(biz.email, kStrongPassword);
  seller = login("till@prices.ng", "Temp#pass1");

  json extra = json::object();
  if (c.sold_after_ms) extra["soldAt"] = iso(created + *c.sold_after_ms);
  json lines = json::array({{{"itemId", item},
                             {"quantity", 2},
                             {"packageType", "piece"},
                             {"sellingPrice", c.price},
                             {"discount", 0}}});
  Reply sold =
      api_->post("/api/v1/sales", cash_sale(biz.first_branch_id, lines, extra), seller.access);
  EXPECT_EQ(sold.status, c.expected_status) << sold.raw;

  Reply list = api_->get("/api/v1/sales", owner.access);
  ASSERT_EQ(list.status, 200) << list.raw;
  EXPECT_EQ(list.body["meta"].value("total", -1), c.expected_status == 201 ? 1 : 0);
  Reply details = api_->get("/api/v1/inventory/" + item + "/details", owner.access);
  EXPECT_EQ(details.body["data"].value("totalQuantity", -1.0), c.expected_status == 201 ? 48 : 50);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PriceAtSaleTime,
    ::testing::Values(
        Case{"OldPriceRungUpBeforeTheChange", 30 * kMinute, 1000, false, 3 * kHour, 201},
        Case{"OldPriceRungUpAfterTheChange", 90 * kMinute, 1000, false, 3 * kHour, 403},
        Case{"NewPriceRungUpAfterTheChange", 90 * kMinute, 1500, false, 3 * kHour, 201},
        Case{"NewPriceRungUpBeforeTheChange", 30 * kMinute, 1500, false, 3 * kHour, 201},
        Case{"OldPriceWithoutATime", std::nullopt, 1000, false, 3 * kHour, 403},
        Case{"PriceTheItemNeverHad", 30 * kMinute, 1200, false, 3 * kHour, 403},
        Case{"NeverHadButTheSellerMayChangePrices", 30 * kMinute, 1200, true, 3 * kHour, 201},
        Case{"OldPriceArrivingAfterTheWindow", 30 * kMinute, 1000, false, 8 * kDay, 403}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST_F(ServiceTest, SaleTimeMustBeAnInstantInUtc) {
  Registered biz = register_business("saletime");
  Reply made = api_->post("/api/v1/inventory",
                          {{"name", "Salt"},
                           {"branchId", biz.first_branch_id},
                           {"totalQuantity", 5},
                           {"quantityInPiece", 5},
                           {"sellingPricePerPiece", 200}},
                          biz.owner.access);
  ASSERT_EQ(made.status, 201) << made.raw;
  json lines = json::array({{{"itemId", made.body["data"].value("_id", "")},
                             {"quantity", 1},
                             {"packageType", "piece"},
                             {"sellingPrice", 200},
                             {"discount", 0}}});
  for (const char* bad : {"yesterday", "2026-12-15", "2026-12-15T25:00:00Z", "2026-02-30T10:00:00Z",
                          "2026-12-15T10:00:00+01:00", "2026-12-15T10:00:00.12xZ"}) {
    Reply r = api_->post("/api/v1/sales", cash_sale(biz.first_branch_id, lines, {{"soldAt", bad}}),
                         biz.owner.access);
    EXPECT_EQ(r.status, 400) << bad << ": " << r.raw;
  }
  // What the service writes, it reads back.
  for (int64_t ms : {int64_t{0}, int64_t{1797364011123}, int64_t{1797364011000}}) {
    EXPECT_EQ(domain::instant_ms(http::iso_time(ms)), ms) << ms;
  }
  Reply ok = api_->post("/api/v1/sales",
                        cash_sale(biz.first_branch_id, lines, {{"soldAt", "2026-12-15T10:00:00Z"}}),
                        biz.owner.access);
  EXPECT_EQ(ok.status, 201) << ok.raw;
}

}  // namespace
}  // namespace mv::test
