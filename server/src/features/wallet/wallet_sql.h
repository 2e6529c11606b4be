// The SQL of the wallet repositories, written once for both engines: every
// statement means the same on SQLite and PostgreSQL, and its placeholders
// `$1, $2, ...` first appear in the order values are bound (SQLite numbers
// them as they appear). Only sqlite_wallet_repos.cc and pg_wallet_repos.cc
// include this, each with its own Db and Query.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "features/wallet/wallet_repo.h"

namespace mv::storage::wallet_sql {

// read_referral picks these columns up by position, so a column added or moved here must move
// there too. The text stops after the joins and has no WHERE: callers append their own clause as
// an adjacent literal, which must begin with a space. The left joins keep a referral whose
// business or owner row is missing, with empty strings in place of the name and e-mail.
#define MV_REFERRAL_SELECT                                                                  \
  "SELECT r.id, r.referrer_id, r.business_id, r.owner_id, r.role, r.created_at, "           \
  "COALESCE(b.name, ''), COALESCE(u.email, ''), EXISTS (SELECT 1 FROM platform_payments p " \
  "WHERE p.business_id = r.business_id AND p.status = 'CONFIRMED') FROM referrals r "       \
  "LEFT JOIN businesses b ON b.id = r.business_id LEFT JOIN users u ON u.id = r.owner_id"

// One table and no alias, so the clauses appended to it use bare column names, unlike those of the
// other selects.
#define MV_CONFIG_SELECT                                                                  \
  "SELECT id, referral_type, is_active, percentage_hundredths, fixed_kobo, description, " \
  "created_at, updated_at FROM commission_configs"

// confirmed_at is passed on as it is stored, NULL included, while a missing business becomes an
// empty name.
#define MV_PAYMENT_SELECT                                                             \
  "SELECT p.id, p.business_id, p.amount_kobo, p.reference, p.status, p.recorded_by, " \
  "p.created_at, p.confirmed_at, COALESCE(b.name, '') FROM platform_payments p "      \
  "LEFT JOIN businesses b ON b.id = p.business_id"

// The two names are left without COALESCE on purpose of the reader: a NULL from a missing business
// or user reaches read_earning as an empty optional, and earning_json then answers null for that
// party.
#define MV_EARNING_SELECT                                                                  \
  "SELECT e.id, e.user_id, e.business_id, e.referred_user_id, e.payment_id, e.plan_type, " \
  "e.iteration, e.amount_kobo, e.status, e.created_at, b.name, u.name FROM earnings e "    \
  "LEFT JOIN businesses b ON b.id = e.business_id LEFT JOIN users u ON u.id = e.referred_user_id"

// The bank columns come from the withdrawal itself and not from bank_details, so a request keeps
// the account it was made with even after the user saves another one.
#define MV_WITHDRAWAL_SELECT                                                               \
  "SELECT w.id, w.user_id, w.amount_kobo, w.status, w.bank_name, w.bank_code, "            \
  "w.account_number, w.account_name, w.reason, w.settled_by, w.created_at, w.settled_at, " \
  "COALESCE(u.name, ''), COALESCE(u.email, '') FROM withdrawals w "                        \
  "LEFT JOIN users u ON u.id = w.user_id"

// Reads the current row only, so next() must have returned true first. The indexes follow
// MV_REFERRAL_SELECT, where column 8 is the EXISTS test that makes `paying`.
template <class Query>
ReferralRow read_referral(const Query& q) {
  ReferralRow r;
  r.id = q.text(0);
  r.referrer_id = q.text(1);
  r.business_id = q.text(2);
  r.owner_id = q.text(3);
  r.role = q.text(4);
  r.created_at = q.int64(5);
  r.business_name = q.text(6);
  r.owner_email = q.text(7);
  r.paying = q.int64(8) != 0;
  return r;
}

template <class Query>
CommissionConfigRow read_config(const Query& q) {
  CommissionConfigRow r;
  r.id = q.text(0);
  r.referral_type = q.text(1);
  r.is_active = q.int64(2) != 0;
  r.percentage_hundredths = q.int64(3);
  r.fixed_kobo = q.int64(4);
  r.description = q.text(5);
  r.created_at = q.int64(6);
  r.updated_at = q.int64(7);
  return r;
}

// The indexes follow MV_PAYMENT_SELECT.
template <class Query>
PlatformPaymentRow read_payment(const Query& q) {
  PlatformPaymentRow r;
  r.id = q.text(0);
  r.business_id = q.text(1);
  r.amount_kobo = q.int64(2);
  r.reference = q.text(3);
  r.status = q.text(4);
  r.recorded_by = q.text(5);
  r.created_at = q.int64(6);
  // Empty until confirm_payment sets it, as insert_payment does not write this column.
  r.confirmed_at = q.opt_int64(7);
  r.business_name = q.text(8);
  return r;
}

// The indexes follow MV_EARNING_SELECT, whose last two columns may be NULL and are therefore read
// as optionals.
template <class Query>
EarningRow read_earning(const Query& q) {
  EarningRow r;
  r.id = q.text(0);
  r.user_id = q.text(1);
  r.business_id = q.text(2);
  r.referred_user_id = q.text(3);
  r.payment_id = q.text(4);
  r.plan_type = q.text(5);
  r.iteration = q.int64(6);
  r.amount_kobo = q.int64(7);
  r.status = q.text(8);
  r.created_at = q.int64(9);
  r.business_name = q.opt_text(10);
  r.referred_user_name = q.opt_text(11);
  return r;
}

// The indexes follow MV_WITHDRAWAL_SELECT, with bank_name before bank_code. settled_by and
// settled_at are optional because insert_withdrawal leaves them out and settle_withdrawal fills
// them.
template <class Query>
WithdrawalRow read_withdrawal(const Query& q) {
  WithdrawalRow r;
  r.id = q.text(0);
  r.user_id = q.text(1);
  r.amount_kobo = q.int64(2);
  r.status = q.text(3);
  r.bank_name = q.text(4);
  r.bank_code = q.text(5);
  r.account_number = q.text(6);
  r.account_name = q.text(7);
  r.reason = q.text(8);
  r.settled_by = q.opt_text(9);
  r.created_at = q.int64(10);
  r.settled_at = q.opt_int64(11);
  r.user_name = q.text(12);
  r.user_email = q.text(13);
  return r;
}

// Runs a query to its end and turns each row into a Row; no rows give an empty vector. Values must
// be bound before the call. Row appears only in the result and so has to be named by the caller,
// and the reader is passed as an instance such as read_payment<Query>, since a bare template name
// cannot be deduced.
template <class Row, class Query, class Read>
std::vector<Row> all(Query& q, Read read) {
  std::vector<Row> out;
  while (q.next()) out.push_back(read(q));
  return out;
}

// Referrals, commission settings, platform payments and earnings over one connection. No method
// opens or ends a transaction, so steps that must succeed together need one around them. The
// connection is held by reference and must outlive the repository.
template <class Db, class Query>
class ReferralRepoOn : public ReferralRepo {
 public:
  explicit ReferralRepoOn(Db& db) : db_(db) {}

  std::optional<CodeHolder> code_holder(const std::string& code) override {
    // The deleted_at test means the code of a deleted user finds nobody.
    Query q(db_, "SELECT id, email FROM users WHERE referral_code = $1 AND deleted_at IS NULL");
    q.bind(code);
    if (!q.next()) return std::nullopt;
    return CodeHolder{q.text(0), q.text(1)};
  }

  // Takes the first row without any ordering, so the answer is definite only while a business has
  // a single referral.
  std::optional<ReferralRow> referral_of_business(const std::string& business_id) override {
    Query q(db_, MV_REFERRAL_SELECT " WHERE r.business_id = $1");
    q.bind(business_id);
    if (!q.next()) return std::nullopt;
    return read_referral(q);
  }

  // Stores six fields only. business_name, owner_email and paying in the row are ignored here,
  // because MV_REFERRAL_SELECT works them out at each read.
  void insert_referral(const ReferralRow& r) override {
    Query(db_,
          "INSERT INTO referrals(id, referrer_id, business_id, owner_id, role, created_at) "
          "VALUES ($1, $2, $3, $4, $5, $6)")
        .bind(r.id)
        .bind(r.referrer_id)
        .bind(r.business_id)
        .bind(r.owner_id)
        .bind(r.role)
        .bind(r.created_at)
        .run();
  }

  // Newest first; the id settles the order of referrals made at the same time, so that it does not
  // change between calls.
  std::vector<ReferralRow> referrals_of(const std::string& referrer_id) override {
    Query q(db_,
            MV_REFERRAL_SELECT " WHERE r.referrer_id = $1 ORDER BY r.created_at DESC, r.id DESC");
    q.bind(referrer_id);
    return all<ReferralRow>(q, read_referral<Query>);
  }

  // Counts referrals and not payments: with EXISTS, a business with three confirmed payments still
  // adds 1, where a plain join would add 3.
  int64_t paying_referrals(const std::string& referrer_id) override {
    Query q(db_,
            "SELECT COUNT(*) FROM referrals r WHERE r.referrer_id = $1 AND EXISTS (SELECT 1 FROM "
            "platform_payments p WHERE p.business_id = r.business_id AND p.status = 'CONFIRMED')");
    q.bind(referrer_id);
    return q.next() ? q.int64(0) : 0;
  }

  std::vector<CommissionConfigRow> configs() override {
    Query q(db_, MV_CONFIG_SELECT " ORDER BY created_at, id");
    return all<CommissionConfigRow>(q, read_config<Query>);
  }

  std::optional<CommissionConfigRow> find_config(const std::string& id) override {
    Query q(db_, MV_CONFIG_SELECT " WHERE id = $1");
    q.bind(id);
    if (!q.next()) return std::nullopt;
    return read_config(q);
  }

  // When several active settings share a type, the oldest one is used: of two created at 100 and
  // 200, the one from 100 is returned. The id decides between equal times.
  std::optional<CommissionConfigRow> active_config(const std::string& referral_type) override {
    Query q(db_, MV_CONFIG_SELECT
            " WHERE referral_type = $1 AND is_active = 1 ORDER BY created_at, id LIMIT 1");
    q.bind(referral_type);
    if (!q.next()) return std::nullopt;
    return read_config(q);
  }

  void insert_config(const CommissionConfigRow& r) override {
    Query(db_,
          "INSERT INTO commission_configs(id, referral_type, is_active, percentage_hundredths, "
          "fixed_kobo, description, created_at, updated_at) VALUES ($1, $2, $3, $4, $5, $6, $7, "
          "$8)")
        .bind(r.id)
        .bind(r.referral_type)
        .bind(r.is_active)
        .bind(r.percentage_hundredths)
        .bind(r.fixed_kobo)
        .bind(r.description)
        .bind(r.created_at)
        .bind(r.updated_at)
        .run();
  }

  // created_at is not written, so the place of a setting in the order used by active_config stays
  // the same. The id is bound last because its placeholder comes last in the statement. An unknown
  // id changes nothing and is not reported.
  void update_config(const CommissionConfigRow& r) override {
    Query(db_,
          "UPDATE commission_configs SET referral_type = $1, is_active = $2, "
          "percentage_hundredths = $3, fixed_kobo = $4, description = $5, updated_at = $6 "
          "WHERE id = $7")
        .bind(r.referral_type)
        .bind(r.is_active)
        .bind(r.percentage_hundredths)
        .bind(r.fixed_kobo)
        .bind(r.description)
        .bind(r.updated_at)
        .bind(r.id)
        .run();
  }

  void insert_payment(const PlatformPaymentRow& r) override {
    Query(db_,
          "INSERT INTO platform_payments(id, business_id, amount_kobo, reference, status, "
          "recorded_by, created_at) VALUES ($1, $2, $3, $4, $5, $6, $7)")
        .bind(r.id)
        .bind(r.business_id)
        .bind(r.amount_kobo)
        .bind(r.reference)
        .bind(r.status)
        .bind(r.recorded_by)
        .bind(r.created_at)
        .run();
  }

  std::optional<PlatformPaymentRow> find_payment(const std::string& id) override {
    Query q(db_, MV_PAYMENT_SELECT " WHERE p.id = $1");
    q.bind(id);
    if (!q.next()) return std::nullopt;
    return read_payment(q);
  }

  // No business means the payments of all businesses. The two cases are separate statements, so
  // that the second has no placeholder to bind.
  std::vector<PlatformPaymentRow> payments(const std::optional<std::string>& business_id) override {
    if (business_id) {
      Query q(db_,
              MV_PAYMENT_SELECT " WHERE p.business_id = $1 ORDER BY p.created_at DESC, p.id DESC");
      q.bind(*business_id);
      return all<PlatformPaymentRow>(q, read_payment<Query>);
    }
    Query q(db_, MV_PAYMENT_SELECT " ORDER BY p.created_at DESC, p.id DESC");
    return all<PlatformPaymentRow>(q, read_payment<Query>);
  }

  // Counts payments of every status, pending ones included, unlike paying_referrals.
  int64_t count_payments(const std::string& business_id) override {
    Query q(db_, "SELECT COUNT(*) FROM platform_payments WHERE business_id = $1");
    q.bind(business_id);
    return q.next() ? q.int64(0) : 0;
  }

  // The PENDING test sits in the update itself, so a payment is confirmed once: a second call
  // matches no row, keeps the first confirmed_at and returns false. An unknown id returns false as
  // well.
  bool confirm_payment(const std::string& id, int64_t now) override {
    Query(db_,
          "UPDATE platform_payments SET status = 'CONFIRMED', confirmed_at = $1 "
          "WHERE id = $2 AND status = 'PENDING'")
        .bind(now)
        .bind(id)
        .run();
    // Read straight after the update, before another statement can run on the same connection.
    return db_.changes() == 1;
  }

  void insert_earning(const EarningRow& r) override {
    Query(db_,
          "INSERT INTO earnings(id, user_id, business_id, referred_user_id, payment_id, "
          "plan_type, iteration, amount_kobo, status, created_at) VALUES ($1, $2, $3, $4, $5, "
          "$6, $7, $8, $9, $10)")
        .bind(r.id)
        .bind(r.user_id)
        .bind(r.business_id)
        .bind(r.referred_user_id)
        .bind(r.payment_id)
        .bind(r.plan_type)
        .bind(r.iteration)
        .bind(r.amount_kobo)
        .bind(r.status)
        .bind(r.created_at)
        .run();
  }

  // Oldest first, the reverse of earnings_of.
  std::vector<EarningRow> earnings_of_payment(const std::string& payment_id) override {
    Query q(db_, MV_EARNING_SELECT " WHERE e.payment_id = $1 ORDER BY e.created_at, e.id");
    q.bind(payment_id);
    return all<EarningRow>(q, read_earning<Query>);
  }

  // Earnings created at the same time are listed from the highest iteration down, before the id is
  // considered.
  std::vector<EarningRow> earnings_of(const std::string& user_id) override {
    Query q(db_, MV_EARNING_SELECT
            " WHERE e.user_id = $1 ORDER BY e.created_at DESC, e.iteration DESC, e.id DESC");
    q.bind(user_id);
    return all<EarningRow>(q, read_earning<Query>);
  }

  // Replaces the status whatever it was before, so it is up to the caller to decide which changes
  // are allowed.
  void set_earning_status(const std::string& id, const std::string& status) override {
    Query(db_, "UPDATE earnings SET status = $1 WHERE id = $2").bind(status).bind(id).run();
  }

 private:
  Db& db_;
};

// Keeps money as a ledger: no balance is stored, and balances adds up the entries each time. A
// change that depends on the balance should call lock first, then balances, then add_entry, all in
// one transaction; otherwise two writers could both act on the same sum.
template <class Db, class Query>
class WalletRepoOn : public WalletRepo {
 public:
  explicit WalletRepoOn(Db& db) : db_(db) {}

  // The upsert writes the user's wallet row, so a second writer waits for the
  // first to end; on PostgreSQL one that began before the first committed
  // fails to serialise and is run again from the start, seeing its entries.
  void lock(const std::string& user_id, int64_t now) override {
    // `$2` is used twice but bound once, so a new row has both times equal. On a conflict only
    // touched_at changes and created_at keeps its first value.
    Query(db_,
          "INSERT INTO wallet_accounts(user_id, created_at, touched_at) VALUES ($1, $2, $2) "
          "ON CONFLICT (user_id) DO UPDATE SET touched_at = excluded.touched_at")
        .bind(user_id)
        .bind(now)
        .run();
  }

  // Entries are only ever added by this class, so a correction is another entry. Amounts are
  // summed as they stand, which means money leaving a bucket needs a negative amount: 5000 in
  // available, then -2000 in available and 2000 in on_hold, leaves 3000 and 2000.
  void add_entry(const LedgerEntryRow& r) override {
    Query(db_,
          "INSERT INTO wallet_entries(id, user_id, bucket, amount_kobo, kind, earning_id, "
          "withdrawal_id, payment_id, created_at) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)")
        .bind(r.id)
        .bind(r.user_id)
        .bind(r.bucket)
        .bind(r.amount_kobo)
        .bind(r.kind)
        .bind(r.earning_id)
        .bind(r.withdrawal_id)
        .bind(r.payment_id)
        .bind(r.created_at)
        .run();
  }

  // Both sums come from one pass over the user's entries, and an entry in another bucket counts in
  // neither. SUM over no rows is NULL, which COALESCE turns into 0. PostgreSQL gives the sum of a
  // bigint column as numeric, so the cast brings it back to a 64-bit integer.
  Balances balances(const std::string& user_id) override {
    Query q(db_,
            "SELECT CAST(COALESCE(SUM(CASE WHEN bucket = 'available' THEN amount_kobo ELSE 0 END), "
            "0) AS BIGINT), CAST(COALESCE(SUM(CASE WHEN bucket = 'on_hold' THEN amount_kobo ELSE "
            "0 END), 0) AS BIGINT) FROM wallet_entries WHERE user_id = $1");
    q.bind(user_id);
    Balances b;
    if (q.next()) {
      b.available_kobo = q.int64(0);
      b.on_hold_kobo = q.int64(1);
    }
    return b;
  }

  // Copies the bank account into the withdrawal. settled_by and settled_at are not written, nor
  // are the user's name and e-mail, which reads take from users.
  void insert_withdrawal(const WithdrawalRow& r) override {
    Query(db_,
          "INSERT INTO withdrawals(id, user_id, amount_kobo, status, bank_name, bank_code, "
          "account_number, account_name, reason, created_at) VALUES ($1, $2, $3, $4, $5, $6, "
          "$7, $8, $9, $10)")
        .bind(r.id)
        .bind(r.user_id)
        .bind(r.amount_kobo)
        .bind(r.status)
        .bind(r.bank_name)
        .bind(r.bank_code)
        .bind(r.account_number)
        .bind(r.account_name)
        .bind(r.reason)
        .bind(r.created_at)
        .run();
  }

  std::optional<WithdrawalRow> find_withdrawal(const std::string& id) override {
    Query q(db_, MV_WITHDRAWAL_SELECT " WHERE w.id = $1");
    q.bind(id);
    if (!q.next()) return std::nullopt;
    return read_withdrawal(q);
  }

  std::vector<WithdrawalRow> withdrawals_of(const std::string& user_id) override {
    Query q(db_,
            MV_WITHDRAWAL_SELECT " WHERE w.user_id = $1 ORDER BY w.created_at DESC, w.id DESC");
    q.bind(user_id);
    return all<WithdrawalRow>(q, read_withdrawal<Query>);
  }

  // Without a status, withdrawals in every state are listed.
  std::vector<WithdrawalRow> withdrawals(const std::optional<std::string>& status) override {
    if (status) {
      Query q(db_,
              MV_WITHDRAWAL_SELECT " WHERE w.status = $1 ORDER BY w.created_at DESC, w.id DESC");
      q.bind(*status);
      return all<WithdrawalRow>(q, read_withdrawal<Query>);
    }
    Query q(db_, MV_WITHDRAWAL_SELECT " ORDER BY w.created_at DESC, w.id DESC");
    return all<WithdrawalRow>(q, read_withdrawal<Query>);
  }

  // Only a pending withdrawal can be settled, so of two attempts the first wins and the second
  // returns false with nothing changed. The caller should move money in the ledger only on true.
  // Of the row, only the id, status, reason, settled_by and settled_at are used; the amount and
  // bank account stay as requested.
  bool settle_withdrawal(const WithdrawalRow& r) override {
    Query(db_,
          "UPDATE withdrawals SET status = $1, reason = $2, settled_by = $3, settled_at = $4 "
          "WHERE id = $5 AND status = 'PENDING'")
        .bind(r.status)
        .bind(r.reason)
        .bind(r.settled_by)
        .bind(r.settled_at)
        .bind(r.id)
        .run();
    return db_.changes() == 1;
  }

  // Empty when the user has saved none. Here bank_code comes before bank_name, the opposite of
  // MV_WITHDRAWAL_SELECT, so the indexes cannot be copied from one to the other.
  std::optional<BankDetailsRow> bank_details(const std::string& user_id) override {
    Query q(db_,
            "SELECT user_id, bank_code, bank_name, account_number, account_name, updated_at "
            "FROM bank_details WHERE user_id = $1");
    q.bind(user_id);
    if (!q.next()) return std::nullopt;
    BankDetailsRow r;
    r.user_id = q.text(0);
    r.bank_code = q.text(1);
    r.bank_name = q.text(2);
    r.account_number = q.text(3);
    r.account_name = q.text(4);
    r.updated_at = q.int64(5);
    return r;
  }

  // One row per user, which the conflict clause needs a unique user_id for. Saving again replaces
  // every field, so a caller changing one of them must pass the others too.
  void save_bank_details(const BankDetailsRow& r) override {
    Query(db_,
          "INSERT INTO bank_details(user_id, bank_code, bank_name, account_number, account_name, "
          "updated_at) VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (user_id) DO UPDATE SET "
          "bank_code = excluded.bank_code, bank_name = excluded.bank_name, account_number = "
          "excluded.account_number, account_name = excluded.account_name, updated_at = "
          "excluded.updated_at")
        .bind(r.user_id)
        .bind(r.bank_code)
        .bind(r.bank_name)
        .bind(r.account_number)
        .bind(r.account_name)
        .bind(r.updated_at)
        .run();
  }

 private:
  Db& db_;
};

}  // namespace mv::storage::wallet_sql
