// The fashion repositories, written once for both storage engines. Each
// query is one text with `?` placeholders; an engine's Dialect turns it into
// its own (PostgreSQL numbers them) and says how text compares without case.
// Only the engine files (sqlite_fashion_repo.cc, pg_fashion_repo.cc) include
// this.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "features/fashion/fashion_repo.h"
#include "storage/like_pattern.h"

namespace mv::storage::fashion_sql {

// Each list is used for both SELECT and INSERT, so its order is a contract: the matching read
// function takes the columns by position, and insert binds its values in the same order. A new
// column must be added in all three places, with one more `?` in the INSERT. They are macros so
// that the compiler can join them to the string literals around them; being macros, they are not
// confined to the namespace.
#define MV_FASHION_ITEM_COLUMNS                                                            \
  "id, business_id, name, category, unit, quantity_q, buying_kobo, selling_kobo, status, " \
  "created_at, updated_at"
#define MV_FASHION_CLIENT_COLUMNS "id, business_id, name, phone, email, created_at, updated_at"
#define MV_MEASUREMENT_COLUMNS \
  "id, business_id, client_id, name, unit, taken_on, values_json, created_at, updated_at"
// Twelve columns, matched by twelve placeholders in OrderRepo::insert.
#define MV_ORDER_COLUMNS                                                               \
  "id, business_id, order_seq, order_no, client_id, description, status, total_kobo, " \
  "deposit_kobo, due_date, created_at, updated_at"

// Expects `q` to stand on a row, so next() must have returned true. `c` walks the columns from 0
// to 10 in the order of MV_FASHION_ITEM_COLUMNS; swapping two text lines here would compile and
// quietly mix up the fields.
template <class Query>
FashionItemRow read_item(const Query& q) {
  FashionItemRow r;
  int c = 0;
  r.id = q.text(c++);
  r.business_id = q.text(c++);
  r.name = q.text(c++);
  r.category = q.text(c++);
  r.unit = q.text(c++);
  r.quantity_q = q.int64(c++);
  r.buying_kobo = q.int64(c++);
  r.selling_kobo = q.int64(c++);
  r.status = q.text(c++);
  r.created_at = q.int64(c++);
  r.updated_at = q.int64(c++);
  return r;
}

template <class Query>
FashionClientRow read_client(const Query& q) {
  FashionClientRow r;
  int c = 0;
  r.id = q.text(c++);
  r.business_id = q.text(c++);
  r.name = q.text(c++);
  r.phone = q.text(c++);
  r.email = q.text(c++);
  r.created_at = q.int64(c++);
  r.updated_at = q.int64(c++);
  return r;
}

// `values_json` is passed on as plain text and not parsed, so the order of its keys survives the
// trip through storage.
template <class Query>
MeasurementRow read_measurement(const Query& q) {
  MeasurementRow r;
  int c = 0;
  r.id = q.text(c++);
  r.business_id = q.text(c++);
  r.client_id = q.text(c++);
  r.name = q.text(c++);
  r.unit = q.text(c++);
  r.taken_on = q.text(c++);
  r.values_json = q.text(c++);
  r.created_at = q.int64(c++);
  r.updated_at = q.int64(c++);
  return r;
}

template <class Query>
TailoringOrderRow read_order(const Query& q) {
  TailoringOrderRow r;
  int c = 0;
  r.id = q.text(c++);
  r.business_id = q.text(c++);
  r.order_seq = q.int64(c++);
  r.order_no = q.text(c++);
  r.client_id = q.text(c++);
  r.description = q.text(c++);
  r.status = q.text(c++);
  r.total_kobo = q.int64(c++);
  r.deposit_kobo = q.int64(c++);
  // The one nullable column: an order without a due date reads back as none, not as an empty
  // string.
  r.due_date = q.opt_text(c++);
  r.created_at = q.int64(c++);
  r.updated_at = q.int64(c++);
  return r;
}

// Stock items for either engine. The parameter supplies the database and query types, sql() to
// adapt the placeholders, and the text fragments that differ between engines. The fragments are
// pasted into the query, so they must be fixed text; values from callers go through bind() only.
// Every statement on existing rows also names the business, so an id belonging to another business
// is simply not found.
template <class D>
class ItemRepo : public FashionItemRepo {
 public:
  using Db = typename D::Db;
  using Query = typename D::Query;
  explicit ItemRepo(Db& db) : db_(db) {}

  void insert(const FashionItemRow& r) override {
    Query q(db_, D::sql("INSERT INTO fashion_items(" MV_FASHION_ITEM_COLUMNS
                        ") VALUES (?,?,?,?,?,?,?,?,?,?,?)")
                     .c_str());
    // Binds follow the placeholders from left to right, here the column list itself. The row is
    // stored as given; ids and times must be set by the caller.
    q.bind(r.id)
        .bind(r.business_id)
        .bind(r.name)
        .bind(r.category)
        .bind(r.unit)
        .bind(r.quantity_q)
        .bind(r.buying_kobo)
        .bind(r.selling_kobo)
        .bind(r.status)
        .bind(r.created_at)
        .bind(r.updated_at)
        .run();
  }

  // None covers both an unknown id and one that belongs to a different business.
  std::optional<FashionItemRow> find(const std::string& business_id,
                                     const std::string& id) override {
    Query q(db_, D::sql("SELECT " MV_FASHION_ITEM_COLUMNS
                        " FROM fashion_items WHERE business_id = ? AND id = ?")
                     .c_str());
    q.bind(business_id).bind(id);
    if (!q.next()) return std::nullopt;
    return read_item(q);
  }

  std::vector<FashionItemRow> list(const std::string& business_id, const FashionItemFilter& f,
                                   int64_t offset, int64_t limit) override {
    // The id settles the order of items with equal names. Without it two items called "Cap" could
    // swap places between queries, and one might show on two pages while the other is missed.
    Query q(db_, D::sql("SELECT " MV_FASHION_ITEM_COLUMNS " FROM fashion_items" + where(f) +
                        " ORDER BY " + D::kByName + ", id LIMIT ? OFFSET ?")
                     .c_str());
    // The filter's placeholders come before LIMIT and OFFSET in the text, so they must be bound
    // first.
    bind_filter(q, business_id, f);
    q.bind(limit).bind(offset);
    std::vector<FashionItemRow> out;
    while (q.next()) out.push_back(read_item(q));
    return out;
  }

  // Uses the same where() and bind_filter() as list, so the total always speaks of the same set of
  // rows as the pages.
  int64_t count(const std::string& business_id, const FashionItemFilter& f) override {
    Query q(db_, D::sql("SELECT COUNT(*) FROM fashion_items" + where(f)).c_str());
    bind_filter(q, business_id, f);
    return q.next() ? q.int64(0) : 0;
  }

  // Overwrites every editable column, so the caller must pass a complete row, usually one from
  // find() with the changes applied. The creation time is left alone. A row that matches nothing
  // changes nothing, and this is not reported.
  void update(const FashionItemRow& r) override {
    Query q(db_,
            D::sql("UPDATE fashion_items SET name = ?, category = ?, unit = ?, quantity_q = ?, "
                   "buying_kobo = ?, selling_kobo = ?, status = ?, updated_at = ? "
                   "WHERE business_id = ? AND id = ?")
                .c_str());
    // The SET values come first and the two keys last, unlike in insert, where the id and business
    // lead.
    q.bind(r.name)
        .bind(r.category)
        .bind(r.unit)
        .bind(r.quantity_q)
        .bind(r.buying_kobo)
        .bind(r.selling_kobo)
        .bind(r.status)
        .bind(r.updated_at)
        .bind(r.business_id)
        .bind(r.id)
        .run();
  }

 private:
  // Builds the condition from the filters that are set. With a category only it gives " WHERE
  // business_id = ? AND category = ?". Its tests and those of bind_filter must stay in the same
  // order, or values would land on the wrong placeholders.
  static std::string where(const FashionItemFilter& f) {
    std::string w = " WHERE business_id = ?";
    if (f.search) w += D::kItemSearch;
    if (f.category) w += " AND category = ?";
    if (f.status) w += " AND status = ?";
    return w;
  }
  static void bind_filter(Query& q, const std::string& business_id, const FashionItemFilter& f) {
    q.bind(business_id);
    // contains_pattern turns the search text into a LIKE pattern; one bind means kItemSearch has
    // to hold exactly one placeholder.
    if (f.search) q.bind(contains_pattern(*f.search));
    if (f.category) q.bind(*f.category);
    if (f.status) q.bind(*f.status);
  }

  // Borrowed, not owned: the database must outlive the repository.
  Db& db_;
};

// Clients for either engine, built like ItemRepo, with a search over three columns in place of the
// separate filters.
template <class D>
class ClientRepo : public FashionClientRepo {
 public:
  using Db = typename D::Db;
  using Query = typename D::Query;
  explicit ClientRepo(Db& db) : db_(db) {}

  void insert(const FashionClientRow& r) override {
    Query q(db_, D::sql("INSERT INTO fashion_clients(" MV_FASHION_CLIENT_COLUMNS
                        ") VALUES (?,?,?,?,?,?,?)")
                     .c_str());
    q.bind(r.id)
        .bind(r.business_id)
        .bind(r.name)
        .bind(r.phone)
        .bind(r.email)
        .bind(r.created_at)
        .bind(r.updated_at)
        .run();
  }

  std::optional<FashionClientRow> find(const std::string& business_id,
                                       const std::string& id) override {
    Query q(db_, D::sql("SELECT " MV_FASHION_CLIENT_COLUMNS
                        " FROM fashion_clients WHERE business_id = ? AND id = ?")
                     .c_str());
    q.bind(business_id).bind(id);
    if (!q.next()) return std::nullopt;
    return read_client(q);
  }

  std::vector<FashionClientRow> list(const std::string& business_id,
                                     const std::optional<std::string>& search, int64_t offset,
                                     int64_t limit) override {
    // As with items, the id after the name keeps pages steady when two clients share a name.
    Query q(db_, D::sql("SELECT " MV_FASHION_CLIENT_COLUMNS " FROM fashion_clients" +
                        where(search) + " ORDER BY " + D::kByName + ", id LIMIT ? OFFSET ?")
                     .c_str());
    bind_filter(q, business_id, search);
    q.bind(limit).bind(offset);
    std::vector<FashionClientRow> out;
    while (q.next()) out.push_back(read_client(q));
    return out;
  }

  int64_t count(const std::string& business_id, const std::optional<std::string>& search) override {
    Query q(db_, D::sql("SELECT COUNT(*) FROM fashion_clients" + where(search)).c_str());
    bind_filter(q, business_id, search);
    return q.next() ? q.int64(0) : 0;
  }

  // Replaces name, phone and email together, so a field the user did not change must still be
  // filled in the row.
  void update(const FashionClientRow& r) override {
    Query q(db_, D::sql("UPDATE fashion_clients SET name = ?, phone = ?, email = ?, updated_at = ? "
                        "WHERE business_id = ? AND id = ?")
                     .c_str());
    q.bind(r.name)
        .bind(r.phone)
        .bind(r.email)
        .bind(r.updated_at)
        .bind(r.business_id)
        .bind(r.id)
        .run();
  }

 private:
  static std::string where(const std::optional<std::string>& search) {
    std::string w = " WHERE business_id = ?";
    if (search) w += D::kClientSearch;
    return w;
  }
  static void bind_filter(Query& q, const std::string& business_id,
                          const std::optional<std::string>& search) {
    q.bind(business_id);
    if (!search) return;
    std::string p = contains_pattern(*search);
    // The same pattern is bound three times, for name, phone and e-mail. kClientSearch must
    // therefore hold three placeholders in both dialects.
    q.bind(p).bind(p).bind(p);
  }

  Db& db_;
};

// Measurement records for either engine. Lists are kept to one client, while find and update go by
// the record's own id within the business.
template <class D>
class MeasurementRepoT : public MeasurementRepo {
 public:
  using Db = typename D::Db;
  using Query = typename D::Query;
  explicit MeasurementRepoT(Db& db) : db_(db) {}

  void insert(const MeasurementRow& r) override {
    Query q(db_, D::sql("INSERT INTO fashion_measurements(" MV_MEASUREMENT_COLUMNS
                        ") VALUES (?,?,?,?,?,?,?,?,?)")
                     .c_str());
    q.bind(r.id)
        .bind(r.business_id)
        .bind(r.client_id)
        .bind(r.name)
        .bind(r.unit)
        .bind(r.taken_on)
        .bind(r.values_json)
        .bind(r.created_at)
        .bind(r.updated_at)
        .run();
  }

  std::optional<MeasurementRow> find(const std::string& business_id,
                                     const std::string& id) override {
    Query q(db_, D::sql("SELECT " MV_MEASUREMENT_COLUMNS
                        " FROM fashion_measurements WHERE business_id = ? AND id = ?")
                     .c_str());
    q.bind(business_id).bind(id);
    if (!q.next()) return std::nullopt;
    return read_measurement(q);
  }

  std::vector<MeasurementRow> list(const std::string& business_id, const std::string& client_id,
                                   int64_t offset, int64_t limit) override {
    // `taken_on` is text, but YYYY-MM-DD sorts by date as it stands: "2024-10-02" comes after
    // "2024-09-30". Records of one day fall back to the time stored, then to the id, so the order
    // is fixed even when both agree.
    Query q(db_, D::sql("SELECT " MV_MEASUREMENT_COLUMNS
                        " FROM fashion_measurements WHERE business_id = ? AND client_id = ? "
                        "ORDER BY taken_on DESC, created_at DESC, id DESC LIMIT ? OFFSET ?")
                     .c_str());
    q.bind(business_id).bind(client_id).bind(limit).bind(offset);
    std::vector<MeasurementRow> out;
    while (q.next()) out.push_back(read_measurement(q));
    return out;
  }

  int64_t count(const std::string& business_id, const std::string& client_id) override {
    Query q(db_, D::sql("SELECT COUNT(*) FROM fashion_measurements WHERE business_id = ? AND "
                        "client_id = ?")
                     .c_str());
    q.bind(business_id).bind(client_id);
    return q.next() ? q.int64(0) : 0;
  }

  // The client is not among the columns set, so a record cannot move to another client this way,
  // even if `r.client_id` differs.
  void update(const MeasurementRow& r) override {
    Query q(db_, D::sql("UPDATE fashion_measurements SET name = ?, unit = ?, taken_on = ?, "
                        "values_json = ?, updated_at = ? WHERE business_id = ? AND id = ?")
                     .c_str());
    q.bind(r.name)
        .bind(r.unit)
        .bind(r.taken_on)
        .bind(r.values_json)
        .bind(r.updated_at)
        .bind(r.business_id)
        .bind(r.id)
        .run();
  }

 private:
  Db& db_;
};

// Tailoring orders for either engine. Numbers come from next_order_seq and are stored by insert as
// given, so both belong in one write transaction.
template <class D>
class OrderRepo : public TailoringOrderRepo {
 public:
  using Db = typename D::Db;
  using Query = typename D::Query;
  explicit OrderRepo(Db& db) : db_(db) {}

  int64_t next_order_seq(const std::string& business_id) override {
    // The whole statement comes from the dialect, as taking a number is the part that differs
    // between engines. It has one placeholder, for the business.
    Query q(db_, D::sql(D::kNextOrderNo).c_str());
    q.bind(business_id);
    // No row gives 0, which is outside the range of real numbers, as those start at 1.
    int64_t n = q.next() ? q.int64(0) : 0;
    // Reads to the end so that the statement has finished before the caller goes on to insert; the
    // number is already held in `n`.
    while (q.next()) {
    }
    return n;
  }

  void insert(const TailoringOrderRow& r) override {
    Query q(db_, D::sql("INSERT INTO fashion_orders(" MV_ORDER_COLUMNS
                        ") VALUES (?,?,?,?,?,?,?,?,?,?,?,?)")
                     .c_str());
    q.bind(r.id)
        .bind(r.business_id)
        .bind(r.order_seq)
        .bind(r.order_no)
        .bind(r.client_id)
        .bind(r.description)
        .bind(r.status)
        .bind(r.total_kobo)
        .bind(r.deposit_kobo)
        .bind(r.due_date)
        .bind(r.created_at)
        .bind(r.updated_at)
        .run();
  }

  std::optional<TailoringOrderRow> find(const std::string& business_id,
                                        const std::string& id) override {
    Query q(db_, D::sql("SELECT " MV_ORDER_COLUMNS
                        " FROM fashion_orders WHERE business_id = ? AND id = ?")
                     .c_str());
    q.bind(business_id).bind(id);
    if (!q.next()) return std::nullopt;
    return read_order(q);
  }

  std::vector<TailoringOrderRow> list(const std::string& business_id,
                                      const std::optional<std::string>& status, int64_t offset,
                                      int64_t limit) override {
    // Newest means the highest order number, not the latest `created_at` or `updated_at`, so
    // moving an order to another status does not change its place.
    Query q(db_, D::sql("SELECT " MV_ORDER_COLUMNS " FROM fashion_orders" + where(status) +
                        " ORDER BY order_seq DESC LIMIT ? OFFSET ?")
                     .c_str());
    q.bind(business_id);
    // Bound only when where() has added its second placeholder; the same test must decide both,
    // here and in count.
    if (status) q.bind(*status);
    q.bind(limit).bind(offset);
    std::vector<TailoringOrderRow> out;
    while (q.next()) out.push_back(read_order(q));
    return out;
  }

  int64_t count(const std::string& business_id, const std::optional<std::string>& status) override {
    Query q(db_, D::sql("SELECT COUNT(*) FROM fashion_orders" + where(status)).c_str());
    q.bind(business_id);
    if (status) q.bind(*status);
    return q.next() ? q.int64(0) : 0;
  }

  // Writes two columns only. Other differences between `r` and the stored order, such as a changed
  // total, are ignored.
  void update_status(const TailoringOrderRow& r) override {
    Query q(db_, D::sql("UPDATE fashion_orders SET status = ?, updated_at = ? "
                        "WHERE business_id = ? AND id = ?")
                     .c_str());
    q.bind(r.status).bind(r.updated_at).bind(r.business_id).bind(r.id).run();
  }

 private:
  // Needs no fragment from the dialect, since a status is compared exactly and not as a search.
  static std::string where(const std::optional<std::string>& status) {
    return status ? " WHERE business_id = ? AND status = ?" : " WHERE business_id = ?";
  }

  Db& db_;
};

}  // namespace mv::storage::fashion_sql
