// Invoices and estimates issued to clients, and the expenses of a business, as
// the repositories hand them over. Amounts are whole kobo (domain/money.h).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mv::storage {

// One invoice or estimate. `doc_id` is the number the desktop gave it
// ("INV-42"); it is drawn at random there, so two documents of a business may
// share it. `row_id` is the service's own key.
struct DocumentRow {
  std::string row_id;
  std::string business_id;
  std::string kind;  // "invoice" | "estimate"
  std::string doc_id;
  std::string client;
  int64_t amount_kobo = 0;
  std::string date;      // YYYY-MM-DD
  std::string due;       // invoices: YYYY-MM-DD
  std::string validity;  // estimates: free text ("30 days")
  std::string status;
  std::optional<std::string> client_created_at;  // as the desktop stamped it
  std::string created_by;
  int64_t created_at = 0;
};

class DocumentRepo {
 public:
  virtual ~DocumentRepo() = default;
  virtual void insert(const DocumentRow& row) = 0;
  // Oldest first, like the desktop's own list.
  virtual std::vector<DocumentRow> list(const std::string& business_id, const std::string& kind,
                                        int64_t offset, int64_t limit) = 0;
  virtual int64_t count(const std::string& business_id, const std::string& kind) = 0;
  // Removes every document of the kind with that number; returns how many.
  virtual int64_t remove(const std::string& business_id, const std::string& kind,
                         const std::string& doc_id) = 0;
};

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
};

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
