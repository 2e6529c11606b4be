// Branches of a business and their repository.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mv::storage {

struct BranchRow {
  std::string id;
  std::string business_id;
  std::string branch_name;
  std::string location;
  std::string address;
  std::string email;
  std::string phone;
  std::string status = "active";
  int64_t created_at = 0;
  int64_t updated_at = 0;
};

class BranchRepo {
 public:
  virtual ~BranchRepo() = default;
  virtual void insert(const BranchRow& row) = 0;
  virtual std::optional<BranchRow> find(const std::string& business_id, const std::string& id) = 0;
  virtual std::vector<BranchRow> list(const std::string& business_id) = 0;
  virtual void update(const BranchRow& row) = 0;
  // What still belongs to a branch: its live stock items, and whether any
  // sale was made in it. (Tables of the inventory and sales families.)
  virtual int64_t live_items_in(const std::string& business_id, const std::string& id) = 0;
  virtual bool has_sales(const std::string& business_id, const std::string& id) = 0;
  // Removed branches disappear from every read but stay for old records.
  virtual void remove(const std::string& business_id, const std::string& id, int64_t now) = 0;
};

}  // namespace mv::storage
