// The business record (its profile) and its repository. Times are
// milliseconds since the epoch.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mv::storage {

struct BusinessRow {
  std::string id;
  std::string name;
  std::string email;
  std::string phone;
  std::string address;
  std::string business_type;
  std::string website;
  std::string contact_email;
  std::string contact_phone;
  std::string logo;
  std::string owner_signature;
  std::vector<std::string> brand_colors;
  int64_t created_at = 0;
};

class BusinessRepo {
 public:
  virtual ~BusinessRepo() = default;
  virtual void insert(const BusinessRow& row) = 0;
  virtual std::optional<BusinessRow> find(const std::string& business_id) = 0;
  // Writes the branding members (website to brand colours) of `row`.
  virtual void update_branding(const BusinessRow& row) = 0;
};

}  // namespace mv::storage
