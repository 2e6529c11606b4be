// The records behind referrals, commissions and the wallet, and their
// repositories. Amounts are whole kobo (domain/money.h); times are ms.
//
// The wallet itself is a ledger: immutable entries of signed kobo in one of two
// buckets, "on_hold" and "available". Balances are sums of entries; nothing is
// ever updated in place but the status of a payment, an earning or a
// withdrawal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mv::storage {

// A business that signed up through a user's invitation.
struct ReferralRow {
  std::string id;
  std::string referrer_id;  // the user whose code was used
  std::string business_id;  // the referred business
  std::string owner_id;     // its owner
  std::string role;
  int64_t created_at = 0;

  // Filled on reads.
  std::string business_name;
  std::string owner_email;
  bool paying = false;  // a platform payment of the business is confirmed
};

struct CommissionConfigRow {
  std::string id;
  std::string referral_type;
  bool is_active = true;
  int64_t percentage_hundredths = 0;  // 25% is 2500
  int64_t fixed_kobo = 0;
  std::string description;
  int64_t created_at = 0;
  int64_t updated_at = 0;
};

struct PlatformPaymentRow {
  std::string id;
  std::string business_id;
  int64_t amount_kobo = 0;
  std::string reference;
  std::string status;  // PENDING, CONFIRMED
  std::string recorded_by;
  int64_t created_at = 0;
  std::optional<int64_t> confirmed_at;

  std::string business_name;  // filled on reads
};

struct EarningRow {
  std::string id;
  std::string user_id;  // who earns it: the referrer
  std::string business_id;
  std::string referred_user_id;
  std::string payment_id;
  std::string plan_type;
  int64_t iteration = 0;
  int64_t amount_kobo = 0;
  std::string status;  // ON_HOLD, AVAILABLE
  int64_t created_at = 0;

  // Filled on reads; none when the record is gone.
  std::optional<std::string> business_name;
  std::optional<std::string> referred_user_name;
};

inline constexpr const char* kOnHold = "on_hold";
inline constexpr const char* kAvailable = "available";

struct LedgerEntryRow {
  std::string id;
  std::string user_id;
  std::string bucket;       // kOnHold, kAvailable
  int64_t amount_kobo = 0;  // signed
  std::string kind;         // earning, earning_released, withdrawal, withdrawal_returned
  std::optional<std::string> earning_id;
  std::optional<std::string> withdrawal_id;
  std::optional<std::string> payment_id;
  int64_t created_at = 0;
};

struct Balances {
  int64_t available_kobo = 0;
  int64_t on_hold_kobo = 0;
};

struct WithdrawalRow {
  std::string id;
  std::string user_id;
  int64_t amount_kobo = 0;
  std::string status;  // PENDING, COMPLETED, REJECTED
  std::string bank_name;
  std::string bank_code;
  std::string account_number;
  std::string account_name;
  std::string reason;  // of a rejection
  std::optional<std::string> settled_by;
  int64_t created_at = 0;
  std::optional<int64_t> settled_at;

  // Filled on reads.
  std::string user_name;
  std::string user_email;
};

struct BankDetailsRow {
  std::string user_id;
  std::string bank_code;
  std::string bank_name;
  std::string account_number;
  std::string account_name;
  int64_t updated_at = 0;
};

// Who holds a referral code.
struct CodeHolder {
  std::string user_id;
  std::string email;
};

class ReferralRepo {
 public:
  virtual ~ReferralRepo() = default;
  // The live user holding `code`.
  virtual std::optional<CodeHolder> code_holder(const std::string& code) = 0;
  virtual std::optional<ReferralRow> referral_of_business(const std::string& business_id) = 0;
  virtual void insert_referral(const ReferralRow& row) = 0;
  // Newest first.
  virtual std::vector<ReferralRow> referrals_of(const std::string& referrer_id) = 0;
  // The referrer's referred businesses with a confirmed platform payment.
  virtual int64_t paying_referrals(const std::string& referrer_id) = 0;

  // Oldest first.
  virtual std::vector<CommissionConfigRow> configs() = 0;
  virtual std::optional<CommissionConfigRow> find_config(const std::string& id) = 0;
  // The oldest active one of `referral_type`.
  virtual std::optional<CommissionConfigRow> active_config(const std::string& referral_type) = 0;
  virtual void insert_config(const CommissionConfigRow& row) = 0;
  virtual void update_config(const CommissionConfigRow& row) = 0;

  virtual void insert_payment(const PlatformPaymentRow& row) = 0;
  virtual std::optional<PlatformPaymentRow> find_payment(const std::string& id) = 0;
  // Newest first; every business's when `business_id` is none.
  virtual std::vector<PlatformPaymentRow> payments(
      const std::optional<std::string>& business_id) = 0;
  virtual int64_t count_payments(const std::string& business_id) = 0;
  // Only a PENDING payment; false when it was not.
  virtual bool confirm_payment(const std::string& id, int64_t now) = 0;

  virtual void insert_earning(const EarningRow& row) = 0;
  virtual std::vector<EarningRow> earnings_of_payment(const std::string& payment_id) = 0;
  // Newest first.
  virtual std::vector<EarningRow> earnings_of(const std::string& user_id) = 0;
  virtual void set_earning_status(const std::string& id, const std::string& status) = 0;
};

class WalletRepo {
 public:
  virtual ~WalletRepo() = default;
  // Holds the user's wallet until the transaction ends: a second writer of the
  // same wallet waits, or on PostgreSQL is rolled back and run again, so what
  // a writer reads of the wallet stays true until it commits.
  virtual void lock(const std::string& user_id, int64_t now) = 0;
  virtual void add_entry(const LedgerEntryRow& row) = 0;
  virtual Balances balances(const std::string& user_id) = 0;

  virtual void insert_withdrawal(const WithdrawalRow& row) = 0;
  virtual std::optional<WithdrawalRow> find_withdrawal(const std::string& id) = 0;
  // Newest first.
  virtual std::vector<WithdrawalRow> withdrawals_of(const std::string& user_id) = 0;
  virtual std::vector<WithdrawalRow> withdrawals(const std::optional<std::string>& status) = 0;
  // Only a PENDING withdrawal; false when it was not.
  virtual bool settle_withdrawal(const WithdrawalRow& row) = 0;

  virtual std::optional<BankDetailsRow> bank_details(const std::string& user_id) = 0;
  virtual void save_bank_details(const BankDetailsRow& row) = 0;
};

}  // namespace mv::storage
