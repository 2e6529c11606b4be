// Stock alerts are worked out from the inventory on each read; only their
// dismissals are stored.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace mv::storage {

// Stock alerts a member dismissed: alert id → when (ms).
class AlertDismissalRepo {
 public:
  virtual ~AlertDismissalRepo() = default;
  // Records (or moves forward) the dismissal of one alert.
  virtual void dismiss(const std::string& business_id, const std::string& alert_id,
                       int64_t now) = 0;
  virtual std::map<std::string, int64_t> all(const std::string& business_id) = 0;
};

}  // namespace mv::storage
