// Sales, customers and debts as the repositories hand them over. Amounts are
// whole kobo and quantities whole quarters (see domain/money.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mv::storage {

struct CustomerRow {
  std::string id;
  std::string business_id;
  std::string name;
  std::string phone;
  std::string email;
  std::string address;
  std::string city;
  std::string state;
  std::string notes;
  std::string status = "ACTIVE";  // ACTIVE | INACTIVE | ARCHIVED
  int64_t created_at = 0;
  int64_t updated_at = 0;
};

struct CustomerFilter {
  std::optional<std::string> search;  // name, phone or e-mail, any case
  std::optional<std::string> status;
};

// One line of a sale. The item's name and category are kept as they were when
// it was sold, so the receipt reads the same after the item changes.
struct SaleLineRow {
  std::string item_id;
  std::string name;
  std::string category;       // the item's category id, or its free text
  std::string category_name;  // the category's name at the time, when it named one
  std::string package_type;   // carton | roll | pack | piece
  int64_t quantity_q = 0;
  int64_t selling_kobo = 0;   // per package unit
  int64_t discount_kobo = 0;  // off the whole line
  // The item's buying price of the package when it was sold, per package
  // unit: what the line cost the shop, for its profit.
  int64_t buying_kobo = 0;
};

struct SaleRow {
  std::string id;
  std::string business_id;
  std::string branch_id;
  int64_t invoice_seq = 0;
  std::string invoice_no;
  std::string cashier_id;
  std::optional<std::string> customer_id;
  std::string customer_name;
  std::string customer_phone;
  std::string customer_email;
  std::string customer_type = "NORMAL";
  std::string payment_method;  // cash | bank | partial | debt
  bool is_split = false;
  int64_t split_cash_kobo = 0;
  int64_t split_bank_kobo = 0;
  int64_t subtotal_kobo = 0;
  int64_t line_discount_kobo = 0;
  int64_t global_discount_kobo = 0;
  int64_t total_kobo = 0;
  int64_t amount_paid_kobo = 0;
  int64_t balance_kobo = 0;  // as left at the time of sale
  std::optional<std::string> debt_id;
  std::string status = "Completed";
  int64_t created_at = 0;
  // The moment the sale counts at in the figures: when the till rang it up, if
  // that was within the week before the service stored it, else created_at.
  int64_t sold_at = 0;
  std::vector<SaleLineRow> lines;
};

struct SaleFilter {
  std::optional<std::string> branch_id;
  std::optional<std::string> category;  // a line's item category
  std::optional<std::string> customer_id;
  std::optional<std::string> search;  // invoice number, customer name or phone, item name
  std::optional<int64_t> from_ms;     // created at or after
  std::optional<int64_t> to_ms;       // created before
};

struct SaleStatRow {
  int64_t count = 0;
  int64_t total_kobo = 0;
  int64_t remaining_kobo = 0;
};

// Figures over the sales of a business (or one branch). "Remaining" is what
// the linked debt still carries, else the balance left at the time of sale.
struct SaleFigures {
  int64_t today_revenue_kobo = 0;
  int64_t today_cash_kobo = 0;
  int64_t today_bank_kobo = 0;
  int64_t today_count = 0;
  int64_t today_partial_remaining_kobo = 0;
  int64_t today_debt_remaining_kobo = 0;
  SaleStatRow debt_today, debt_week, debt_overall;
  SaleStatRow partial_today, partial_week, partial_overall;
};

struct CustomerSummaryRow {
  int64_t count = 0;
  int64_t spent_kobo = 0;
  std::optional<int64_t> last_at;
};

struct TopProductRow {
  std::string item_id;
  std::string name;
  int64_t quantity_q = 0;
  int64_t sales_count = 0;
  int64_t amount_kobo = 0;  // after line discounts
};

struct DebtEntryRow {
  std::string id;
  std::string debt_id;
  std::string business_id;
  std::string kind;  // repayment | addition
  int64_t amount_kobo = 0;
  std::string date;  // as entered (YYYY-MM-DD or ISO time)
  std::string note;
  std::string recorded_by_name;
  int64_t created_at = 0;
};

struct DebtRow {
  std::string id;
  std::string business_id;
  std::string type;  // RECEIVABLE | PAYABLE
  std::string party_name;
  std::string party_phone;
  int64_t amount_kobo = 0;
  int64_t paid_kobo = 0;
  int64_t remaining_kobo = 0;
  std::string status;  // UNPAID | PARTIALLY_PAID | PAID
  std::string date_incurred;
  std::optional<std::string> due_date;
  std::string note;
  std::optional<std::string> sale_id;
  std::optional<std::string> customer_id;
  int64_t created_at = 0;
  int64_t updated_at = 0;
};

struct DebtFilter {
  std::optional<std::string> type;
  std::optional<std::string> status;
  std::optional<std::string> search;  // part of the party's name, any case
};

// The entries logged against one debt, added up.
struct DebtEntryTotals {
  int64_t repaid_kobo = 0;
  int64_t added_kobo = 0;
};

class CustomerRepo {
 public:
  virtual ~CustomerRepo() = default;
  virtual void insert(const CustomerRow& row) = 0;
  virtual std::optional<CustomerRow> find(const std::string& business_id,
                                          const std::string& id) = 0;
  virtual std::optional<CustomerRow> find_by_phone(const std::string& business_id,
                                                   const std::string& phone) = 0;
  // Ordered by name.
  virtual std::vector<CustomerRow> list(const std::string& business_id,
                                        const CustomerFilter& filter, int64_t offset,
                                        int64_t limit) = 0;
  virtual int64_t count(const std::string& business_id, const CustomerFilter& filter) = 0;
  virtual void update(const CustomerRow& row) = 0;
  virtual void remove(const std::string& business_id, const std::string& id) = 0;
};

class SaleRepo {
 public:
  virtual ~SaleRepo() = default;
  // The business's next invoice number (1, 2, ...); taken inside the write.
  virtual int64_t next_invoice_seq(const std::string& business_id) = 0;
  // The sale and its lines.
  virtual void insert(const SaleRow& row) = 0;
  virtual std::optional<SaleRow> find(const std::string& business_id, const std::string& id) = 0;
  // Newest first, with their lines.
  virtual std::vector<SaleRow> list(const std::string& business_id, const SaleFilter& filter,
                                    int64_t offset, int64_t limit) = 0;
  virtual int64_t count(const std::string& business_id, const SaleFilter& filter) = 0;
  virtual SaleFigures figures(const std::string& business_id,
                              const std::optional<std::string>& branch_id, int64_t today_ms,
                              int64_t week_ms) = 0;
  virtual CustomerSummaryRow customer_summary(const std::string& business_id,
                                              const SaleFilter& filter) = 0;
  // Most bought first (by quantity, then amount).
  virtual std::vector<TopProductRow> top_products(const std::string& business_id,
                                                  const SaleFilter& filter, int64_t limit) = 0;
};

class DebtRepo {
 public:
  virtual ~DebtRepo() = default;
  virtual void insert(const DebtRow& row) = 0;
  virtual std::optional<DebtRow> find(const std::string& business_id, const std::string& id) = 0;
  // Oldest first.
  virtual std::vector<DebtEntryRow> entries(const std::string& business_id,
                                            const std::string& debt_id) = 0;
  // Newest first.
  virtual std::vector<DebtRow> list(const std::string& business_id, const DebtFilter& filter,
                                    int64_t offset, int64_t limit) = 0;
  virtual int64_t count(const std::string& business_id, const DebtFilter& filter) = 0;
  virtual void add_entry(const DebtEntryRow& entry) = 0;
  virtual DebtEntryTotals entry_totals(const std::string& business_id,
                                       const std::string& debt_id) = 0;
  // The amount, paid, remaining, status and updated_at of the row.
  virtual void update_totals(const DebtRow& row) = 0;
  // Removed debts disappear from every read; their entries stay.
  virtual void remove(const std::string& business_id, const std::string& id, int64_t now) = 0;
};

}  // namespace mv::storage
