// Debt records: what customers owe the business (receivable) and what it owes
// suppliers (payable), with the repayments and additions logged against them.
// Sales paid in part or not at all open a receivable debt (see sales.h).
//
// Receivables are the debtors page's: reading or changing one takes one of
// the debtors permissions (the sales history may read a sale's). Payables are
// the creditors page's, which every member may open.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/deps.h"
#include "domain/money.h"
#include "domain/paging.h"
#include "domain/rights.h"
#include "features/sales/sale_repo.h"
#include "storage/store.h"

namespace mv::domain {

inline constexpr const char* kReceivable = "RECEIVABLE";
inline constexpr const char* kPayable = "PAYABLE";

// A debt's amount, each entry and the amount it grows to are bounded so that
// every sum stays exact in 64 bits and as a JSON number.
inline constexpr int64_t kMaxDebtKobo = int64_t{10'000'000'000} * 100;

struct DebtView {
  storage::DebtRow debt;
  std::vector<storage::DebtEntryRow> history;
};

struct DebtPage {
  std::vector<storage::DebtRow> rows;
  PageMeta meta;
};

struct NewDebt {
  std::string type;
  std::string party_name;
  std::string party_phone;
  Kobo amount;
  std::string date_incurred;
  std::optional<std::string> due_date;
  std::string note;
};

// A repayment or an addition.
struct DebtEntryFields {
  Kobo amount;
  std::string date;
  std::string note;
};

// kForbidden when the actor may not work on debts of `type`; with no type,
// when the actor may work on neither kind.
void require_debt_right(const Actor& actor, const std::optional<std::string>& type);

DebtView get_debt(storage::Tx& tx, const Actor& actor, const std::string& id);
DebtPage list_debts(storage::Tx& tx, const Actor& actor, const storage::DebtFilter& filter,
                    const PageRequest& page);
// Ids are chosen by the caller before the write, as a write may be run again.
DebtView create_debt(storage::Tx& tx, Deps& deps, const Actor& actor, const std::string& id,
                     const NewDebt& in);
// Logs the entry and works the debt's paid, remaining and status out again
// from its entries. A repayment beyond what is still owed is refused.
DebtView repay_debt(storage::Tx& tx, Deps& deps, const Actor& actor, const std::string& id,
                    const std::string& entry_id, const DebtEntryFields& in);
DebtView add_to_debt(storage::Tx& tx, Deps& deps, const Actor& actor, const std::string& id,
                     const std::string& entry_id, const DebtEntryFields& in);
void remove_debt(storage::Tx& tx, Deps& deps, const Actor& actor, const std::string& id);

}  // namespace mv::domain
