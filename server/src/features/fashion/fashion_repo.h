// The fashion module's records: its own stock of fabrics and ready-wear, its
// clients with their measurement records, and tailoring orders. Amounts are
// whole kobo, quantities whole quarters (see domain/money.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mv::storage {

struct FashionItemRow {
  std::string id;
  std::string business_id;
  std::string name;
  std::string category;  // fabric | ready-wear | caps | shoes | perfumes | accessories | ...
  std::string unit;      // what the quantity counts: "yards", "pieces"
  int64_t quantity_q = 0;
  int64_t buying_kobo = 0;        // per unit
  int64_t selling_kobo = 0;       // per unit
  std::string status = "active";  // active | archived
  int64_t created_at = 0;
  int64_t updated_at = 0;
};

struct FashionItemFilter {
  std::optional<std::string> search;  // part of the name, any case
  std::optional<std::string> category;
  std::optional<std::string> status;
};

struct FashionClientRow {
  std::string id;
  std::string business_id;
  std::string name;
  std::string phone;
  std::string email;
  int64_t created_at = 0;
  int64_t updated_at = 0;
};

struct MeasurementRow {
  std::string id;
  std::string business_id;
  std::string client_id;
  std::string name;      // what was measured for: "Kaftan"
  std::string unit;      // in | cm
  std::string taken_on;  // YYYY-MM-DD
  // A JSON object of measurement name → number, keys in the order they were
  // sent.
  std::string values_json;
  int64_t created_at = 0;
  int64_t updated_at = 0;
};

struct TailoringOrderRow {
  std::string id;
  std::string business_id;
  int64_t order_seq = 0;
  std::string order_no;  // ORD-0001
  std::string client_id;
  std::string description;
  std::string status = "order_received";
  int64_t total_kobo = 0;
  int64_t deposit_kobo = 0;
  std::optional<std::string> due_date;  // YYYY-MM-DD
  int64_t created_at = 0;
  int64_t updated_at = 0;
};

class FashionItemRepo {
 public:
  virtual ~FashionItemRepo() = default;
  virtual void insert(const FashionItemRow& row) = 0;
  virtual std::optional<FashionItemRow> find(const std::string& business_id,
                                             const std::string& id) = 0;
  // Ordered by name without case, then id.
  virtual std::vector<FashionItemRow> list(const std::string& business_id,
                                           const FashionItemFilter& filter, int64_t offset,
                                           int64_t limit) = 0;
  virtual int64_t count(const std::string& business_id, const FashionItemFilter& filter) = 0;
  virtual void update(const FashionItemRow& row) = 0;
};

class FashionClientRepo {
 public:
  virtual ~FashionClientRepo() = default;
  virtual void insert(const FashionClientRow& row) = 0;
  virtual std::optional<FashionClientRow> find(const std::string& business_id,
                                               const std::string& id) = 0;
  // Ordered by name without case, then id; `search` a part of the name, phone
  // or e-mail, any case.
  virtual std::vector<FashionClientRow> list(const std::string& business_id,
                                             const std::optional<std::string>& search,
                                             int64_t offset, int64_t limit) = 0;
  virtual int64_t count(const std::string& business_id,
                        const std::optional<std::string>& search) = 0;
  virtual void update(const FashionClientRow& row) = 0;
};

class MeasurementRepo {
 public:
  virtual ~MeasurementRepo() = default;
  virtual void insert(const MeasurementRow& row) = 0;
  virtual std::optional<MeasurementRow> find(const std::string& business_id,
                                             const std::string& id) = 0;
  // A client's records, newest first: by the day taken, then by when stored.
  virtual std::vector<MeasurementRow> list(const std::string& business_id,
                                           const std::string& client_id, int64_t offset,
                                           int64_t limit) = 0;
  virtual int64_t count(const std::string& business_id, const std::string& client_id) = 0;
  virtual void update(const MeasurementRow& row) = 0;
};

class TailoringOrderRepo {
 public:
  virtual ~TailoringOrderRepo() = default;
  // The business's next order number (1, 2, ...); taken inside the write.
  virtual int64_t next_order_seq(const std::string& business_id) = 0;
  virtual void insert(const TailoringOrderRow& row) = 0;
  virtual std::optional<TailoringOrderRow> find(const std::string& business_id,
                                                const std::string& id) = 0;
  // Newest first.
  virtual std::vector<TailoringOrderRow> list(const std::string& business_id,
                                              const std::optional<std::string>& status,
                                              int64_t offset, int64_t limit) = 0;
  virtual int64_t count(const std::string& business_id,
                        const std::optional<std::string>& status) = 0;
  // The status and updated_at of the row.
  virtual void update_status(const TailoringOrderRow& row) = 0;
};

}  // namespace mv::storage
