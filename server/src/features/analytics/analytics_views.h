// The analytics figures as the interface reads them: money in naira, periods
// as text keys, lists in the order each answer promises.
#pragma once

#include <nlohmann/json.hpp>

#include "features/analytics/analytics.h"

namespace mv::http {

nlohmann::json dashboard_json(const domain::Dashboard& d);
// The bare object: the reports page reads its members at the top level.
nlohmann::json reports_json(const domain::Reports& r);
nlohmann::json sales_report_json(const domain::SalesReport& r);
// The metrics of the branch page; the week's days labelled YYYY-MM-DD.
nlohmann::json branch_metrics_json(const domain::BranchFigures& f);

}  // namespace mv::http
