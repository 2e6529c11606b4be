#include "storage/sqlite/sqlite_store.h"

#include <sstream>
#include <utility>

#include "storage/sqlite/migrations.h"
#include "storage/sqlite/sqlite_db.h"
#include "storage/sqlite/sqlite_document_repo.h"
#include "storage/sqlite/sqlite_inventory_repo.h"
#include "storage/sqlite/sqlite_sale_repo.h"

namespace mv::storage::sqlite {
namespace {

std::string join_colors(const std::vector<std::string>& colors) {
  std::string out;
  for (const auto& c : colors) {
    if (!out.empty()) out += ',';
    out += c;
  }
  return out;
}

std::vector<std::string> split_colors(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    if (!item.empty()) out.push_back(item);
  }
  return out;
}

// ---- businesses -----------------------------------------------------------

class SqliteBusinessRepo : public BusinessRepo {
 public:
  explicit SqliteBusinessRepo(Db& db) : db_(db) {}

  void insert(const BusinessRow& r) override {
    Query(db_,
          "INSERT INTO businesses(id, name, email, phone, address, business_type, website, "
          "contact_email, contact_phone, logo, owner_signature, brand_colors, created_at) "
          "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)")
        .bind(r.id)
        .bind(r.name)
        .bind(r.email)
        .bind(r.phone)
        .bind(r.address)
        .bind(r.business_type)
        .bind(r.website)
        .bind(r.contact_email)
        .bind(r.contact_phone)
        .bind(r.logo)
        .bind(r.owner_signature)
        .bind(join_colors(r.brand_colors))
        .bind(r.created_at)
        .run();
  }

  std::optional<BusinessRow> find(const std::string& id) override {
    Query q(db_,
            "SELECT id, name, email, phone, address, business_type, website, contact_email, "
            "contact_phone, logo, owner_signature, brand_colors, created_at FROM businesses "
            "WHERE id = ?");
    q.bind(id);
    if (!q.next()) return std::nullopt;
    BusinessRow r;
    r.id = q.text(0);
    r.name = q.text(1);
    r.email = q.text(2);
    r.phone = q.text(3);
    r.address = q.text(4);
    r.business_type = q.text(5);
    r.website = q.text(6);
    r.contact_email = q.text(7);
    r.contact_phone = q.text(8);
    r.logo = q.text(9);
    r.owner_signature = q.text(10);
    r.brand_colors = split_colors(q.text(11));
    r.created_at = q.int64(12);
    return r;
  }

 private:
  Db& db_;
};

// ---- branches -------------------------------------------------------------

// Column lists as macros so that each query stays one string literal.
#define MV_BRANCH_COLUMNS \
  "id, business_id, branch_name, location, address, email, phone, status, created_at, updated_at"

BranchRow read_branch(const Query& q) {
  BranchRow r;
  r.id = q.text(0);
  r.business_id = q.text(1);
  r.branch_name = q.text(2);
  r.location = q.text(3);
  r.address = q.text(4);
  r.email = q.text(5);
  r.phone = q.text(6);
  r.status = q.text(7);
  r.created_at = q.int64(8);
  r.updated_at = q.int64(9);
  return r;
}

class SqliteBranchRepo : public BranchRepo {
 public:
  explicit SqliteBranchRepo(Db& db) : db_(db) {}

  void insert(const BranchRow& r) override {
    Query(db_,
          "INSERT INTO branches(id, business_id, branch_name, location, address, email, phone, "
          "status, created_at, updated_at) VALUES (?,?,?,?,?,?,?,?,?,?)")
        .bind(r.id)
        .bind(r.business_id)
        .bind(r.branch_name)
        .bind(r.location)
        .bind(r.address)
        .bind(r.email)
        .bind(r.phone)
        .bind(r.status)
        .bind(r.created_at)
        .bind(r.updated_at)
        .run();
  }

  std::optional<BranchRow> find(const std::string& business_id, const std::string& id) override {
    Query q(db_, "SELECT " MV_BRANCH_COLUMNS
                 " FROM branches WHERE business_id = ? AND id = ? AND "
                 "deleted_at IS NULL");
    q.bind(business_id).bind(id);
    if (!q.next()) return std::nullopt;
    return read_branch(q);
  }

  std::vector<BranchRow> list(const std::string& business_id) override {
    Query q(db_, "SELECT " MV_BRANCH_COLUMNS
                 " FROM branches WHERE business_id = ? AND deleted_at IS NULL "
                 "ORDER BY created_at, id");
    q.bind(business_id);
    std::vector<BranchRow> out;
    while (q.next()) out.push_back(read_branch(q));
    return out;
  }

  void update(const BranchRow& r) override {
    Query(db_,
          "UPDATE branches SET branch_name = ?, location = ?, address = ?, email = ?, phone = ?, "
          "status = ?, updated_at = ? WHERE business_id = ? AND id = ? AND deleted_at IS NULL")
        .bind(r.branch_name)
        .bind(r.location)
        .bind(r.address)
        .bind(r.email)
        .bind(r.phone)
        .bind(r.status)
        .bind(r.updated_at)
        .bind(r.business_id)
        .bind(r.id)
        .run();
  }

  void remove(const std::string& business_id, const std::string& id, int64_t now) override {
    Query(db_, "UPDATE branches SET deleted_at = ? WHERE business_id = ? AND id = ?")
        .bind(now)
        .bind(business_id)
        .bind(id)
        .run();
  }

 private:
  Db& db_;
};

// ---- users ----------------------------------------------------------------

#define MV_USER_COLUMNS                                                           \
  "id, business_id, name, email, phone, role, branch_id, status, password_hash, " \
  "require_password_change, referral_code, created_at, updated_at"

class SqliteUserRepo : public UserRepo {
 public:
  explicit SqliteUserRepo(Db& db) : db_(db) {}

  void insert(const UserRow& r) override {
    Query(db_,
          "INSERT INTO users(id, business_id, name, email, phone, role, branch_id, status, "
          "password_hash, require_password_change, referral_code, created_at, updated_at) "
          "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)")
        .bind(r.id)
        .bind(r.business_id)
        .bind(r.name)
        .bind(r.email)
        .bind(r.phone)
        .bind(r.role)
        .bind(r.branch_id)
        .bind(r.status)
        .bind(r.password_hash)
        .bind(r.require_password_change)
        .bind(r.referral_code)
        .bind(r.created_at)
        .bind(r.updated_at)
        .run();
    write_permissions(r);
  }

  std::optional<UserRow> find(const std::string& business_id, const std::string& id) override {
    Query q(db_, "SELECT " MV_USER_COLUMNS
                 " FROM users WHERE business_id = ? AND id = ? AND "
                 "deleted_at IS NULL");
    q.bind(business_id).bind(id);
    return one(q);
  }

  std::optional<UserRow> find_by_email(const std::string& email_lower) override {
    Query q(db_, "SELECT " MV_USER_COLUMNS " FROM users WHERE email = ? AND deleted_at IS NULL");
    q.bind(email_lower);
    return one(q);
  }

  std::optional<UserRow> find_by_id(const std::string& id) override {
    Query q(db_, "SELECT " MV_USER_COLUMNS " FROM users WHERE id = ? AND deleted_at IS NULL");
    q.bind(id);
    return one(q);
  }

  std::vector<UserRow> list(const std::string& business_id,
                            const std::optional<std::string>& branch_id) override {
    std::vector<UserRow> out;
    if (branch_id) {
      Query q(db_, "SELECT " MV_USER_COLUMNS
                   " FROM users WHERE business_id = ? AND deleted_at IS NULL AND "
                   "(branch_id = ? OR branch_id IS NULL) ORDER BY created_at, id");
      q.bind(business_id).bind(*branch_id);
      while (q.next()) out.push_back(read(q));
    } else {
      Query q(db_, "SELECT " MV_USER_COLUMNS
                   " FROM users WHERE business_id = ? AND deleted_at IS NULL "
                   "ORDER BY created_at, id");
      q.bind(business_id);
      while (q.next()) out.push_back(read(q));
    }
    for (auto& u : out) load_permissions(u);
    return out;
  }

  int64_t count_in_branch(const std::string& business_id, const std::string& branch_id) override {
    Query q(db_,
            "SELECT COUNT(*) FROM users WHERE business_id = ? AND branch_id = ? AND "
            "deleted_at IS NULL");
    q.bind(business_id).bind(branch_id);
    return q.next() ? q.int64(0) : 0;
  }

  void update(const UserRow& r) override {
    Query(db_,
          "UPDATE users SET name = ?, email = ?, phone = ?, role = ?, branch_id = ?, status = ?, "
          "password_hash = ?, require_password_change = ?, updated_at = ? "
          "WHERE business_id = ? AND id = ? AND deleted_at IS NULL")
        .bind(r.name)
        .bind(r.email)
        .bind(r.phone)
        .bind(r.role)
        .bind(r.branch_id)
        .bind(r.status)
        .bind(r.password_hash)
        .bind(r.require_password_change)
        .bind(r.updated_at)
        .bind(r.business_id)
        .bind(r.id)
        .run();
    Query(db_, "DELETE FROM user_permissions WHERE user_id = ?").bind(r.id).run();
    write_permissions(r);
  }

  void remove(const std::string& business_id, const std::string& id, int64_t now) override {
    Query(db_, "UPDATE users SET deleted_at = ? WHERE business_id = ? AND id = ?")
        .bind(now)
        .bind(business_id)
        .bind(id)
        .run();
  }

  bool referral_code_taken(const std::string& code) override {
    Query q(db_, "SELECT 1 FROM users WHERE referral_code = ?");
    q.bind(code);
    return q.next();
  }

 private:
  std::optional<UserRow> one(Query& q) {
    if (!q.next()) return std::nullopt;
    UserRow r = read(q);
    load_permissions(r);
    return r;
  }

  static UserRow read(const Query& q) {
    UserRow r;
    r.id = q.text(0);
    r.business_id = q.text(1);
    r.name = q.text(2);
    r.email = q.text(3);
    r.phone = q.text(4);
    r.role = q.text(5);
    r.branch_id = q.opt_text(6);
    r.status = q.text(7);
    r.password_hash = q.text(8);
    r.require_password_change = q.int64(9) != 0;
    r.referral_code = q.text(10);
    r.created_at = q.int64(11);
    r.updated_at = q.int64(12);
    return r;
  }

  void load_permissions(UserRow& r) {
    Query q(db_, "SELECT permission, granted FROM user_permissions WHERE user_id = ?");
    q.bind(r.id);
    while (q.next()) r.custom_permissions[q.text(0)] = q.int64(1) != 0;
  }

  void write_permissions(const UserRow& r) {
    for (const auto& [key, granted] : r.custom_permissions) {
      Query(db_, "INSERT INTO user_permissions(user_id, permission, granted) VALUES (?,?,?)")
          .bind(r.id)
          .bind(key)
          .bind(granted)
          .run();
    }
  }

  Db& db_;
};

// ---- categories -----------------------------------------------------------

CategoryRow read_category(const Query& q) {
  CategoryRow r;
  r.id = q.text(0);
  r.business_id = q.text(1);
  r.name = q.text(2);
  r.description = q.text(3);
  r.is_active = q.int64(4) != 0;
  r.created_at = q.int64(5);
  r.updated_at = q.int64(6);
  return r;
}

class SqliteCategoryRepo : public CategoryRepo {
 public:
  explicit SqliteCategoryRepo(Db& db) : db_(db) {}

  void insert(const CategoryRow& r) override {
    Query(db_,
          "INSERT INTO categories(id, business_id, name, description, is_active, created_at, "
          "updated_at) VALUES (?,?,?,?,?,?,?)")
        .bind(r.id)
        .bind(r.business_id)
        .bind(r.name)
        .bind(r.description)
        .bind(r.is_active)
        .bind(r.created_at)
        .bind(r.updated_at)
        .run();
  }

  std::optional<CategoryRow> find(const std::string& business_id, const std::string& id) override {
    Query q(db_,
            "SELECT id, business_id, name, description, is_active, created_at, updated_at "
            "FROM categories WHERE business_id = ? AND id = ?");
    q.bind(business_id).bind(id);
    if (!q.next()) return std::nullopt;
    return read_category(q);
  }

  std::vector<CategoryRow> list(const std::string& business_id, int64_t offset,
                                int64_t limit) override {
    Query q(db_,
            "SELECT id, business_id, name, description, is_active, created_at, updated_at "
            "FROM categories WHERE business_id = ? ORDER BY name COLLATE NOCASE, id "
            "LIMIT ? OFFSET ?");
    q.bind(business_id).bind(limit).bind(offset);
    std::vector<CategoryRow> out;
    while (q.next()) out.push_back(read_category(q));
    return out;
  }

  int64_t count(const std::string& business_id) override {
    Query q(db_, "SELECT COUNT(*) FROM categories WHERE business_id = ?");
    q.bind(business_id);
    return q.next() ? q.int64(0) : 0;
  }

  bool name_taken(const std::string& business_id, const std::string& name,
                  const std::string& except_id) override {
    Query q(db_,
            "SELECT 1 FROM categories WHERE business_id = ? AND name = ? COLLATE NOCASE AND "
            "id <> ?");
    q.bind(business_id).bind(name).bind(except_id);
    return q.next();
  }

  void update(const CategoryRow& r) override {
    Query(db_,
          "UPDATE categories SET name = ?, description = ?, is_active = ?, updated_at = ? "
          "WHERE business_id = ? AND id = ?")
        .bind(r.name)
        .bind(r.description)
        .bind(r.is_active)
        .bind(r.updated_at)
        .bind(r.business_id)
        .bind(r.id)
        .run();
  }

  void remove(const std::string& business_id, const std::string& id) override {
    Query(db_, "DELETE FROM categories WHERE business_id = ? AND id = ?")
        .bind(business_id)
        .bind(id)
        .run();
  }

 private:
  Db& db_;
};

// ---- sessions -------------------------------------------------------------

class SqliteSessionRepo : public SessionRepo {
 public:
  explicit SqliteSessionRepo(Db& db) : db_(db) {}

  void open_family(const std::string& family_id, const std::string& user_id, int64_t now) override {
    Query(db_, "INSERT INTO session_families(id, user_id, created_at) VALUES (?,?,?)")
        .bind(family_id)
        .bind(user_id)
        .bind(now)
        .run();
  }

  void insert_refresh(const RefreshTokenRow& r) override {
    Query(db_,
          "INSERT INTO refresh_tokens(id, family_id, user_id, business_id, token_hash, "
          "expires_at) VALUES (?,?,?,?,?,?)")
        .bind(r.id)
        .bind(r.family_id)
        .bind(r.user_id)
        .bind(r.business_id)
        .bind(r.token_hash)
        .bind(r.expires_at)
        .run();
  }

  std::optional<RefreshTokenRow> find_refresh(const std::string& token_hash) override {
    Query q(db_,
            "SELECT t.id, t.family_id, t.user_id, t.business_id, t.token_hash, t.expires_at, "
            "t.rotated_at, f.revoked FROM refresh_tokens t JOIN session_families f ON "
            "f.id = t.family_id WHERE t.token_hash = ?");
    q.bind(token_hash);
    if (!q.next()) return std::nullopt;
    RefreshTokenRow r;
    r.id = q.text(0);
    r.family_id = q.text(1);
    r.user_id = q.text(2);
    r.business_id = q.text(3);
    r.token_hash = q.text(4);
    r.expires_at = q.int64(5);
    r.rotated_at = q.opt_int64(6);
    r.family_revoked = q.int64(7) != 0;
    return r;
  }

  void mark_rotated(const std::string& refresh_id, int64_t now) override {
    Query(db_, "UPDATE refresh_tokens SET rotated_at = ? WHERE id = ? AND rotated_at IS NULL")
        .bind(now)
        .bind(refresh_id)
        .run();
  }

  void insert_access(const AccessTokenRow& r) override {
    Query(db_,
          "INSERT INTO access_tokens(token_hash, family_id, user_id, business_id, expires_at) "
          "VALUES (?,?,?,?,?)")
        .bind(r.token_hash)
        .bind(r.family_id)
        .bind(r.user_id)
        .bind(r.business_id)
        .bind(r.expires_at)
        .run();
  }

  std::optional<AccessTokenRow> find_access(const std::string& token_hash) override {
    Query q(db_,
            "SELECT a.token_hash, a.family_id, a.user_id, a.business_id, a.expires_at FROM "
            "access_tokens a JOIN session_families f ON f.id = a.family_id "
            "WHERE a.token_hash = ? AND f.revoked = 0");
    q.bind(token_hash);
    if (!q.next()) return std::nullopt;
    AccessTokenRow r;
    r.token_hash = q.text(0);
    r.family_id = q.text(1);
    r.user_id = q.text(2);
    r.business_id = q.text(3);
    r.expires_at = q.int64(4);
    return r;
  }

  void revoke_family(const std::string& family_id) override {
    Query(db_, "UPDATE session_families SET revoked = 1 WHERE id = ?").bind(family_id).run();
    Query(db_, "DELETE FROM access_tokens WHERE family_id = ?").bind(family_id).run();
  }

  void revoke_user(const std::string& user_id, const std::string& keep_family) override {
    Query(db_, "UPDATE session_families SET revoked = 1 WHERE user_id = ? AND id <> ?")
        .bind(user_id)
        .bind(keep_family)
        .run();
    Query(db_, "DELETE FROM access_tokens WHERE user_id = ? AND family_id <> ?")
        .bind(user_id)
        .bind(keep_family)
        .run();
  }

  void purge_expired(int64_t now) override {
    Query(db_, "DELETE FROM access_tokens WHERE expires_at < ?").bind(now).run();
  }

 private:
  Db& db_;
};

// ---- password resets ------------------------------------------------------

class SqlitePasswordResetRepo : public PasswordResetRepo {
 public:
  explicit SqlitePasswordResetRepo(Db& db) : db_(db) {}

  void replace(const PasswordResetRow& r) override {
    Query(db_, "DELETE FROM password_resets WHERE user_id = ?").bind(r.user_id).run();
    Query(db_,
          "INSERT INTO password_resets(id, user_id, code_hash, expires_at, attempts, used) "
          "VALUES (?,?,?,?,?,?)")
        .bind(r.id)
        .bind(r.user_id)
        .bind(r.code_hash)
        .bind(r.expires_at)
        .bind(r.attempts)
        .bind(r.used)
        .run();
  }

  std::optional<PasswordResetRow> find_open(const std::string& user_id) override {
    Query q(db_,
            "SELECT id, user_id, code_hash, expires_at, attempts, used FROM password_resets "
            "WHERE user_id = ? AND used = 0");
    q.bind(user_id);
    if (!q.next()) return std::nullopt;
    PasswordResetRow r;
    r.id = q.text(0);
    r.user_id = q.text(1);
    r.code_hash = q.text(2);
    r.expires_at = q.int64(3);
    r.attempts = static_cast<int>(q.int64(4));
    r.used = q.int64(5) != 0;
    return r;
  }

  void set_attempts(const std::string& id, int attempts) override {
    Query(db_, "UPDATE password_resets SET attempts = ? WHERE id = ?")
        .bind(attempts)
        .bind(id)
        .run();
  }

  void mark_used(const std::string& id) override {
    Query(db_, "UPDATE password_resets SET used = 1 WHERE id = ?").bind(id).run();
  }

 private:
  Db& db_;
};

// ---- idempotency ----------------------------------------------------------

class SqliteIdempotencyRepo : public IdempotencyRepo {
 public:
  explicit SqliteIdempotencyRepo(Db& db) : db_(db) {}

  std::optional<StoredAnswerRow> find(const std::string& business_id,
                                      const std::string& key) override {
    Query q(db_,
            "SELECT fingerprint, status, body FROM idempotency_keys WHERE business_id = ? AND "
            "key = ?");
    q.bind(business_id).bind(key);
    if (!q.next()) return std::nullopt;
    return StoredAnswerRow{q.text(0), static_cast<int>(q.int64(1)), q.text(2)};
  }

  void insert(const std::string& business_id, const std::string& key, const StoredAnswerRow& a,
              int64_t now) override {
    Query(db_,
          "INSERT INTO idempotency_keys(business_id, key, fingerprint, status, body, created_at) "
          "VALUES (?,?,?,?,?,?)")
        .bind(business_id)
        .bind(key)
        .bind(a.fingerprint)
        .bind(a.status)
        .bind(a.body)
        .bind(now)
        .run();
  }

 private:
  Db& db_;
};

class SqliteTx : public Tx {
 public:
  explicit SqliteTx(Db& db)
      : businesses_(db),
        branches_(db),
        users_(db),
        categories_(db),
        sessions_(db),
        resets_(db),
        idempotency_(db),
        inventory_(make_inventory_repo(db)),
        sales_(make_sale_repo(db)),
        customers_(make_customer_repo(db)),
        debts_(make_debt_repo(db)),
        documents_(make_document_repo(db)),
        expenses_(make_expense_repo(db)),
        alert_dismissals_(make_alert_dismissal_repo(db)) {}

  BusinessRepo& businesses() override { return businesses_; }
  BranchRepo& branches() override { return branches_; }
  UserRepo& users() override { return users_; }
  CategoryRepo& categories() override { return categories_; }
  SessionRepo& sessions() override { return sessions_; }
  PasswordResetRepo& password_resets() override { return resets_; }
  IdempotencyRepo& idempotency() override { return idempotency_; }
  InventoryRepo& inventory() override { return *inventory_; }
  SaleRepo& sales() override { return *sales_; }
  CustomerRepo& customers() override { return *customers_; }
  DebtRepo& debts() override { return *debts_; }
  DocumentRepo& documents() override { return *documents_; }
  ExpenseRepo& expenses() override { return *expenses_; }
  AlertDismissalRepo& alert_dismissals() override { return *alert_dismissals_; }

 private:
  SqliteBusinessRepo businesses_;
  SqliteBranchRepo branches_;
  SqliteUserRepo users_;
  SqliteCategoryRepo categories_;
  SqliteSessionRepo sessions_;
  SqlitePasswordResetRepo resets_;
  SqliteIdempotencyRepo idempotency_;
  std::unique_ptr<InventoryRepo> inventory_;
  std::unique_ptr<SaleRepo> sales_;
  std::unique_ptr<CustomerRepo> customers_;
  std::unique_ptr<DebtRepo> debts_;
  std::unique_ptr<DocumentRepo> documents_;
  std::unique_ptr<ExpenseRepo> expenses_;
  std::unique_ptr<AlertDismissalRepo> alert_dismissals_;
};

}  // namespace

SqliteStore::SqliteStore(std::string path) : path_(std::move(path)) {
  auto db = std::make_unique<Db>(path_);
  migrate(*db);
  release(std::move(db));
}

SqliteStore::~SqliteStore() = default;

std::unique_ptr<Db> SqliteStore::acquire() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!idle_.empty()) {
      auto db = std::move(idle_.back());
      idle_.pop_back();
      return db;
    }
  }
  return std::make_unique<Db>(path_);
}

void SqliteStore::release(std::unique_ptr<Db> db) {
  std::lock_guard<std::mutex> lock(mutex_);
  idle_.push_back(std::move(db));
}

void SqliteStore::run(const char* begin, const std::function<void(Tx&)>& work) {
  auto db = acquire();
  db->exec(begin);
  try {
    SqliteTx tx(*db);
    work(tx);
    db->exec("COMMIT");
  } catch (...) {
    try {
      db->exec("ROLLBACK");
    } catch (...) {
      // The connection is in an unknown state: drop it rather than reuse it.
      throw;
    }
    release(std::move(db));
    throw;
  }
  release(std::move(db));
}

void SqliteStore::read(const std::function<void(Tx&)>& work) { run("BEGIN", work); }

// IMMEDIATE takes the write lock up front, so two writers never deadlock on
// upgrading a read lock. Writers of this process queue in arrival order first:
// SQLite's busy handler polls with growing sleeps, and with a dozen writers
// waiting one of them could miss its chance for seconds. The busy timeout
// still covers another process holding the database.
void SqliteStore::write(const std::function<void(Tx&)>& work) {
  std::unique_lock lock(turn_mutex_);
  uint64_t mine = next_turn_++;
  turn_changed_.wait(lock, [&] { return serving_ == mine; });
  lock.unlock();
  struct Done {
    SqliteStore& store;
    ~Done() {
      std::lock_guard next(store.turn_mutex_);
      ++store.serving_;
      store.turn_changed_.notify_all();
    }
  } done{*this};
  run("BEGIN IMMEDIATE", work);
}

}  // namespace mv::storage::sqlite
