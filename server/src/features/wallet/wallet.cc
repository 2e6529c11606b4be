/*
 * Keeps a user's wallet: its summary, the bank details for payouts, and withdrawals from request
 * to settlement. Money moves only by adding ledger entries, and a balance is their sum. Requesting
 * a withdrawal takes the amount out of the available balance at once; completing it adds no entry,
 * and rejecting it adds the amount back. Both steps take the wallet's lock before they change
 * anything, and they rely on the caller's transaction to keep the withdrawal and its entry
 * together.
 */
#include "features/wallet/wallet.h"

#include "domain/crypto.h"
#include "domain/errors.h"
#include "features/wallet/banks.h"

namespace mv::domain {
namespace {

storage::WithdrawalRow find_withdrawal(storage::Tx& tx, const std::string& id) {
  auto row = tx.get<storage::WalletRepo>().find_withdrawal(id);
  if (!row) fail(ErrorKind::kNotFound, "Withdrawal not found.");
  return *row;
}

}  // namespace

void add_ledger_entry(storage::Tx& tx, Deps& deps, storage::LedgerEntryRow entry) {
  // Callers may leave the id empty and the time at zero to have them filled in here; the
  // withdrawal code passes an empty id but its own time, so that the entry and the withdrawal
  // carry the same one.
  if (entry.id.empty()) entry.id = new_id();
  if (entry.created_at == 0) entry.created_at = deps.clock.now_ms();
  tx.get<storage::WalletRepo>().add_entry(entry);
}

WalletSummary wallet_summary(storage::Tx& tx, const Actor& actor) {
  WalletSummary s;
  s.balances = tx.get<storage::WalletRepo>().balances(actor.user_id);
  s.paying_referrals = tx.get<storage::ReferralRepo>().paying_referrals(actor.user_id);
  return s;
}

std::optional<storage::BankDetailsRow> bank_details_of(storage::Tx& tx,
                                                       const std::string& user_id) {
  return tx.get<storage::WalletRepo>().bank_details(user_id);
}

storage::BankDetailsRow check_bank_details(Deps& deps, const std::string& bank_code,
                                           const std::string& account_number) {
  Bank bank = check_account(bank_code, account_number);
  if (!deps.account_name_lookup) {
    fail(ErrorKind::kUnavailable, "Account name lookup is not configured.");
  }
  // The user and the time are still unset in the returned row; save_bank_details fills them in.
  // This function needs no transaction, so the lookup can run before one is opened.
  storage::BankDetailsRow row;
  row.bank_code = bank.code;
  row.bank_name = bank.name;
  row.account_number = account_number;
  row.account_name = deps.account_name_lookup(bank.code, account_number);
  return row;
}

void save_bank_details(storage::Tx& tx, Deps& deps, const Actor& actor,
                       storage::BankDetailsRow row) {
  row.user_id = actor.user_id;
  row.updated_at = deps.clock.now_ms();
  tx.get<storage::WalletRepo>().save_bank_details(row);
}

storage::WithdrawalRow request_withdrawal(storage::Tx& tx, Deps& deps, const Actor& actor,
                                          const std::string& id, std::optional<Kobo> amount) {
  // An unusable amount and one that is too small get the same answer: none and 99999 kobo are
  // refused, 100000 passes.
  if (!amount || amount->value < kMinimumWithdrawalKobo) {
    fail(ErrorKind::kInvalid, "Minimum withdrawal is ₦1,000.");
  }
  auto& wallet = tx.get<storage::WalletRepo>();
  const int64_t now = deps.clock.now_ms();
  // Held from here to the commit: concurrent requests of this user queue.
  wallet.lock(actor.user_id, now);
  if (!wallet_summary(tx, actor).eligible()) {
    fail(ErrorKind::kForbidden, "You need at least one paying referral before you can withdraw.");
  }
  auto bank = wallet.bank_details(actor.user_id);
  if (!bank) fail(ErrorKind::kInvalid, "Add your bank details first.");
  // Read after the lock, so two requests cannot both spend the same money. With 150000 kobo
  // available and two requests for 100000, the second sees 50000 and is refused.
  if (amount->value > wallet.balances(actor.user_id).available_kobo) {
    fail(ErrorKind::kConflict, "Amount exceeds available balance.");
  }
  storage::WithdrawalRow w;
  w.id = id;
  w.user_id = actor.user_id;
  w.amount_kobo = amount->value;
  w.status = "PENDING";
  // The bank details are copied, so a later change to them does not redirect a withdrawal already
  // requested.
  w.bank_name = bank->bank_name;
  w.bank_code = bank->bank_code;
  w.account_number = bank->account_number;
  w.account_name = bank->account_name;
  w.created_at = now;
  wallet.insert_withdrawal(w);
  add_ledger_entry(tx, deps,
                   {"", actor.user_id, storage::kAvailable, -w.amount_kobo, "withdrawal",
                    std::nullopt, id, std::nullopt, now});
  // Read back because the user's name and e-mail are filled in only on reads.
  return find_withdrawal(tx, id);
}

std::vector<storage::WithdrawalRow> my_withdrawals(storage::Tx& tx, const Actor& actor) {
  return tx.get<storage::WalletRepo>().withdrawals_of(actor.user_id);
}

storage::WithdrawalRow settle_withdrawal(storage::Tx& tx, Deps& deps, const Actor& actor,
                                         const std::string& id, bool complete,
                                         const std::string& reason) {
  storage::WithdrawalRow w = find_withdrawal(tx, id);
  if (w.user_id == actor.user_id)
    fail(ErrorKind::kForbidden, "You cannot settle your own withdrawal.");
  const int64_t now = deps.clock.now_ms();
  auto& wallet = tx.get<storage::WalletRepo>();
  // The wallet locked is that of the withdrawal's owner, not of the admin who settles it.
  wallet.lock(w.user_id, now);
  w.status = complete ? "COMPLETED" : "REJECTED";
  w.reason = reason;
  w.settled_by = actor.user_id;
  w.settled_at = now;
  // The row above was read before the lock, so its status may be out of date. The repository
  // changes only a PENDING withdrawal; stopping on false keeps a second rejection from returning
  // the amount twice.
  if (!wallet.settle_withdrawal(w))
    fail(ErrorKind::kConflict, "This withdrawal is already settled.");
  if (!complete) {
    add_ledger_entry(tx, deps,
                     {"", w.user_id, storage::kAvailable, w.amount_kobo, "withdrawal_returned",
                      std::nullopt, id, std::nullopt, now});
  }
  return find_withdrawal(tx, id);
}

}  // namespace mv::domain
