// Invoices and estimates issued to clients, as the repository hands them
// over. Amounts are whole kobo (domain/money.h).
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

}  // namespace mv::storage
