/*
 * Builds the JSON answers for the dashboard, the reports, the sales report and the branch page.
 * Each public function takes finished figures and only renames and converts them: kobo go through
 * naira, stored quarters through quantity_of, and counts pass unchanged. The small helpers keep
 * periods and named totals in one shape wherever they appear. Nothing is sorted here, so lists
 * keep the order they arrive in.
 */
#include "features/analytics/analytics_views.h"

#include <cstdlib>

#include "domain/money.h"
#include "features/sales/sale_views.h"
#include "http/views.h"

namespace mv::http {
namespace {

using nlohmann::json;

// The key is JSON and not text so that a caller can label the period with a string or a number, as
// the yearly list does.
json period_json(const char* key_name, const json& key, const domain::PeriodFigure& f) {
  return {{key_name, key},
          {"sales", naira(f.sales_kobo)},
          {"expenses", naira(f.expenses_kobo)},
          {"profit", naira(f.profit_kobo)}};
}

// Takes up to count months from the front, so the order of the input decides which ones appear.
// With a count of 3, five months give the first three and two months give both.
json months_json(const std::vector<domain::PeriodFigure>& months, size_t count) {
  json out = json::array();
  for (size_t i = 0; i < months.size() && i < count; ++i) {
    out.push_back(period_json("month", months[i].key, months[i]));
  }
  return out;
}

// With money set, values are kobo and become naira; otherwise they are plain counts. Passing the
// wrong flag would show a count as an amount. Both arms are wrapped in json because the
// conditional needs one common type.
json named_json(const std::vector<storage::NamedTotalRow>& rows, bool money) {
  json out = json::array();
  for (const auto& r : rows) {
    out.push_back({{"name", r.name}, {"value", money ? json(naira(r.value)) : json(r.value)}});
  }
  return out;
}

}  // namespace

json dashboard_json(const domain::Dashboard& d) {
  // Starting from json::array() makes an empty list come out as [], where a default json value
  // would come out as null. The other lists here do the same.
  json week = json::array();
  for (const auto& day : d.week) {
    week.push_back({{"name", day.weekday}, {"date", day.date}, {"total", naira(day.sales_kobo)}});
  }
  json top = json::array();
  for (const auto& s : d.top_sellers) {
    top.push_back({{"id", s.item_id},
                   {"name", s.name},
                   {"quantitySold", domain::quantity_of(domain::Quarters{s.quantity_q})},
                   {"revenue", naira(s.revenue_kobo)}});
  }
  return {{"todaySales", naira(d.today_sales_kobo)},
          {"todayProfit", naira(d.today_profit_kobo)},
          {"todayCount", d.today_count},
          {"itemCount", d.item_count},
          {"weeklyTrends", week},
          {"topSellingItems", top},
          {"categoryDistribution", named_json(d.categories, false)}};
}

// The three monthly lists are cut from the same vector: all of it, its first 3 and its first 6
// entries.
json reports_json(const domain::Reports& r) {
  json daily = json::array();
  for (const auto& d : r.daily) daily.push_back(period_json("date", d.key, d));
  json yearly = json::array();
  // Years leave as numbers, so the key "2024" becomes 2024. atoi gives 0 for text that does not
  // start with a number.
  for (const auto& y : r.yearly) yearly.push_back(period_json("year", std::atoi(y.key.c_str()), y));
  return {{"summary",
           {{"totalGrossSales", naira(r.summary.sales_kobo)},
            {"totalExpenses", naira(r.summary.expenses_kobo)},
            {"totalNetProfit", naira(r.summary.profit_kobo)},
            {"salesCount", r.summary.sales_count}}},
          {"dailyData", daily},
          {"monthlyData", months_json(r.monthly, r.monthly.size())},
          {"quarterly3Data", months_json(r.monthly, 3)},
          {"quarterly6Data", months_json(r.monthly, 6)},
          {"yearlyData", yearly},
          {"paymentMethods", named_json(r.payment_methods, true)},
          {"expenseCategories", named_json(r.expense_categories, true)}};
}

// Profit here is sales_profit_kobo, while period_json reads profit_kobo; the two are separate
// fields and should not be swapped.
json sales_report_json(const domain::SalesReport& r) {
  json days = json::array();
  for (const auto& d : r.days) {
    days.push_back({{"date", d.key},
                    {"sales", naira(d.sales_kobo)},
                    {"profit", naira(d.sales_profit_kobo)},
                    {"count", d.sales_count}});
  }
  return {{"from", r.from},
          {"to", r.to},
          {"totalSales", naira(r.total.sales_kobo)},
          {"totalProfit", naira(r.total.sales_profit_kobo)},
          {"salesCount", r.total.sales_count},
          {"days", days}};
}

// The member _id holds the day in weeklySales but the item's name in topItems, where the id is in
// itemId. In the summary, totalSales is a number of sales and totalRevenue is the money.
json branch_metrics_json(const domain::BranchFigures& f) {
  json weekly = json::array();
  for (const auto& day : f.week) {
    weekly.push_back(
        {{"_id", day.key}, {"count", day.sales_count}, {"revenue", naira(day.sales_kobo)}});
  }
  json top = json::array();
  for (const auto& s : f.top_items) {
    top.push_back({{"_id", s.name},
                   {"itemId", s.item_id},
                   {"totalQty", domain::quantity_of(domain::Quarters{s.quantity_q})},
                   {"totalRevenue", naira(s.revenue_kobo)}});
  }
  return {{"summary",
           {{"totalRevenue", naira(f.revenue_kobo)},
            {"totalProfit", naira(f.profit_kobo)},
            {"totalSales", f.sales_count},
            {"staffCount", f.staff_count}}},
          {"weeklySales", weekly},
          {"topItems", top},
          {"recentSales", sales_json(f.recent_sales)}};
}

}  // namespace mv::http
