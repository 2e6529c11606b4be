/*
 * Stores payment methods in SQLite behind the PaymentMethodRepo interface. Statements share one
 * column list, and the bind and read helpers follow that list by position, so a column change has
 * to be made in all three together. The queries that read, delete or update are limited to a
 * business_id, and add_payment_method_repos registers the class with the engine.
 */
#include <string>

#include "features/payment_methods/payment_method_family.h"
#include "features/payment_methods/payment_method_repo.h"
#include "features/payment_methods/payment_method_rows.h"
#include "storage/sqlite/sqlite_db.h"
#include "storage/sqlite/sqlite_engine.h"

namespace mv::storage::sqlite {
namespace {

// Holds a reference to the connection without owning it, so the Db must outlive the repository.
class SqlitePaymentMethodRepo : public PaymentMethodRepo {
 public:
  explicit SqlitePaymentMethodRepo(Db& db) : db_(db) {}

  std::vector<PaymentMethodRow> list(const std::string& business_id) override {
    // The id breaks ties between equal timestamps, which keeps the order stable from one call to
    // the next.
    Query q(db_, "SELECT " MV_PAYMENT_METHOD_COLUMNS
                 " FROM business_payment_methods WHERE business_id = ?"
                 " ORDER BY created_at, id");
    q.bind(business_id);
    std::vector<PaymentMethodRow> out;
    while (q.next()) out.push_back(read_payment_method(q));
    return out;
  }

  std::optional<PaymentMethodRow> find(const std::string& business_id,
                                       const std::string& id) override {
    Query q(db_, "SELECT " MV_PAYMENT_METHOD_COLUMNS
                 " FROM business_payment_methods WHERE business_id = ? AND id = ?");
    q.bind(business_id).bind(id);
    if (!q.next()) return std::nullopt;
    return read_payment_method(q);
  }

  void insert(const PaymentMethodRow& r) override {
    Query q(db_, "INSERT INTO business_payment_methods(" MV_PAYMENT_METHOD_COLUMNS
                 ") VALUES (?,?,?,?,?,?,?,?)");
    bind_payment_method(q, r).run();
  }

  // An id that matches nothing deletes nothing and raises no error here; callers that need a
  // not-found answer look the row up first.
  void remove(const std::string& business_id, const std::string& id) override {
    Query(db_, "DELETE FROM business_payment_methods WHERE business_id = ? AND id = ?")
        .bind(business_id)
        .bind(id)
        .run();
  }

  void make_default(const std::string& business_id, const std::string& id) override {
    // Cleared first: the unique index allows one default at any moment.
    Query(db_,
          "UPDATE business_payment_methods SET is_default = 0"
          " WHERE business_id = ? AND is_default = 1 AND id <> ?")
        .bind(business_id)
        .bind(id)
        .run();
    // Between the two updates the business has no default, so both belong in one transaction. If
    // the id is not one of this business's, this update changes nothing while the former default
    // is already cleared.
    Query(db_,
          "UPDATE business_payment_methods SET is_default = 1 WHERE business_id = ? AND id = ?")
        .bind(business_id)
        .bind(id)
        .run();
  }

 private:
  Db& db_;
};

}  // namespace

void add_payment_method_repos(SqliteEngine& engine) {
  engine.add_repo<PaymentMethodRepo, SqlitePaymentMethodRepo>();
}

}  // namespace mv::storage::sqlite
