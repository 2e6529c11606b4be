// The expenses of a business and their repository. Amounts are whole kobo
// (domain/money.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mv::storage {

struct ExpenseRow {
  std::string id;
  std::string business_id;
  std::string branch_id;
  std::string title;
  std::string description;
  std::string category;
  int64_t amount_kobo = 0;
  std::string date;  // YYYY-MM-DD
  std::string created_by;
  int64_t created_at = 0;
  int64_t updated_at = 0;

  // Filled on reads from the branch and the user of the same business.
  std::optional<std::string> branch_name;
  std::optional<std::string> created_by_name;
};

struct ExpenseFilter {
  std::optional<std::string> category;
  // Substring of the title or the description, any case.
  std::optional<std::string> search;
};

class ExpenseRepo {
 public:
  virtual ~ExpenseRepo() = default;
  virtual void insert(const ExpenseRow& row) = 0;
  // Newest expense date first, then newest recorded first.
  virtual std::vector<ExpenseRow> list(const std::string& business_id, const ExpenseFilter& filter,
                                       int64_t offset, int64_t limit) = 0;
  virtual int64_t count(const std::string& business_id, const ExpenseFilter& filter) = 0;
  virtual std::optional<ExpenseRow> find(const std::string& business_id, const std::string& id) = 0;
  // Title, description, category, amount, date, branch and updated_at.
  virtual void update(const ExpenseRow& row) = 0;
  // Removed expenses disappear from every read.
  virtual void remove(const std::string& business_id, const std::string& id, int64_t now) = 0;
};

}  // namespace mv::storage
