// A user's wallet: balances summed from the ledger, the bank account payouts
// go to, and withdrawals. Every call works on the actor's own wallet.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/deps.h"
#include "domain/money.h"
#include "domain/rights.h"
#include "features/wallet/wallet_repo.h"
#include "storage/store.h"

namespace mv::domain {

inline constexpr int64_t kMinimumWithdrawalKobo = 100000;  // ₦1,000

struct WalletSummary {
  storage::Balances balances;
  int64_t paying_referrals = 0;
  bool eligible() const { return paying_referrals >= 1; }
};

WalletSummary wallet_summary(storage::Tx& tx, const Actor& actor);

std::optional<storage::BankDetailsRow> bank_details_of(storage::Tx& tx, const std::string& user_id);

// Checks the account against the bank (as the account-name lookup does), has
// the name looked up, and keeps both as the actor's bank details. The lookup
// happens before any write.
storage::BankDetailsRow check_bank_details(Deps& deps, const std::string& bank_code,
                                           const std::string& account_number);
void save_bank_details(storage::Tx& tx, Deps& deps, const Actor& actor,
                       storage::BankDetailsRow row);

// `amount`: none when the request gave no usable amount. Reserves the amount
// in the same transaction that checks the balance.
storage::WithdrawalRow request_withdrawal(storage::Tx& tx, Deps& deps, const Actor& actor,
                                          const std::string& id, std::optional<Kobo> amount);
std::vector<storage::WithdrawalRow> my_withdrawals(storage::Tx& tx, const Actor& actor);

// By a super admin, never on their own withdrawal. A rejection returns the
// amount to the available balance.
storage::WithdrawalRow settle_withdrawal(storage::Tx& tx, Deps& deps, const Actor& actor,
                                         const std::string& id, bool complete,
                                         const std::string& reason);

// An entry of the ledger, added in the caller's transaction.
void add_ledger_entry(storage::Tx& tx, Deps& deps, storage::LedgerEntryRow entry);

}  // namespace mv::domain
