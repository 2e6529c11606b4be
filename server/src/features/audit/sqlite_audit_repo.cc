/*
 * Keeps the audit entries of each business in SQLite. A writer takes the last sequence number and
 * hash from head() and adds the following entry with insert(), while chain() gives the entries
 * back in the order they were linked. Column order comes from the shared audit row helpers, so the
 * SQL here must keep to it.
 */
#include <optional>
#include <string>
#include <vector>

#include "features/audit/audit_family.h"
#include "features/audit/audit_repo.h"
#include "features/audit/audit_rows.h"
#include "storage/like_pattern.h"
#include "storage/sqlite/sqlite_db.h"
#include "storage/sqlite/sqlite_engine.h"

namespace mv::storage::sqlite {
namespace {

class SqliteAuditRepo : public AuditRepo {
 public:
  explicit SqliteAuditRepo(Db& db) : db_(db) {}

  // The highest seq is the chain's end: with entries 1, 2 and 3 this gives 3 and its hash. No row
  // means the business has no entries yet.
  std::optional<AuditChainHead> head(const std::string& business_id) override {
    Query q(db_,
            "SELECT seq, hash FROM audit_entries WHERE business_id = ? ORDER BY seq DESC LIMIT 1");
    q.bind(business_id);
    if (!q.next()) return std::nullopt;
    return AuditChainHead{q.int64(0), q.text(1)};
  }

  // The twelve placeholders match MV_AUDIT_COLUMNS one for one, so a new column needs another
  // here. A seq the business already has breaks the unique index audit_entries_chain.
  void insert(const AuditEntryRow& r) override {
    Query q(db_,
            "INSERT INTO audit_entries(" MV_AUDIT_COLUMNS ") VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
    bind_audit_entry(q, r).run();
  }

  // Uses the same filter as page(), so the total agrees with the rows listed. LIKE in SQLite
  // ignores case for ASCII letters by default.
  int64_t count(const std::string& business_id, const std::string& action) override {
    Query q(db_,
            "SELECT COUNT(*) FROM audit_entries WHERE business_id = ? AND action LIKE ? "
            "ESCAPE '\\'");
    q.bind(business_id).bind(contains_pattern(action));
    q.next();
    return q.int64(0);
  }

  std::vector<AuditListRow> page(const std::string& business_id, const std::string& action,
                                 int64_t offset, int64_t limit) override {
    // Left joins keep entries that have no user or branch; their names come back NULL. The joined
    // columns must follow the twelve entry columns, as read_audit_list_row reads them at 12 to 14.
    Query q(db_, "SELECT " MV_AUDIT_COLUMNS_OF_A
                 ", u.name, u.email, b.branch_name FROM audit_entries a"
                 " LEFT JOIN users u ON u.id = a.user_id AND u.business_id = a.business_id"
                 " LEFT JOIN branches b ON b.id = a.branch_id AND b.business_id = a.business_id"
                 " WHERE a.business_id = ? AND a.action LIKE ? ESCAPE '\\'"
                 " ORDER BY a.seq DESC LIMIT ? OFFSET ?");
    // Limit is bound before offset, the reverse of the parameter order. With entries 1 to 5,
    // offset 2 and limit 2 give 3, then 2.
    q.bind(business_id).bind(contains_pattern(action)).bind(limit).bind(offset);
    std::vector<AuditListRow> out;
    while (q.next()) out.push_back(read_audit_list_row(q));
    return out;
  }

  std::vector<std::string> businesses() override {
    Query q(db_, "SELECT DISTINCT business_id FROM audit_entries ORDER BY business_id");
    std::vector<std::string> out;
    while (q.next()) out.push_back(q.text(0));
    return out;
  }

  std::vector<AuditEntryRow> chain(const std::string& business_id) override {
    Query q(db_,
            "SELECT " MV_AUDIT_COLUMNS " FROM audit_entries WHERE business_id = ? ORDER BY seq");
    q.bind(business_id);
    std::vector<AuditEntryRow> out;
    while (q.next()) out.push_back(read_audit_entry(q));
    return out;
  }

  std::optional<std::string> branch_of_user(const std::string& business_id,
                                            const std::string& user_id) override {
    Query q(db_, "SELECT branch_id FROM users WHERE business_id = ? AND id = ?");
    q.bind(business_id).bind(user_id);
    // An unknown user, a NULL branch and an empty branch all give none, so a caller can't tell
    // them apart.
    if (!q.next()) return std::nullopt;
    auto branch = q.opt_text(0);
    if (branch && branch->empty()) return std::nullopt;
    return branch;
  }

  std::optional<std::string> branch_of_item(const std::string& business_id,
                                            const std::string& item_id) override {
    Query q(db_, "SELECT branch_id FROM inventory_items WHERE business_id = ? AND id = ?");
    q.bind(business_id).bind(item_id);
    if (!q.next()) return std::nullopt;
    return q.opt_text(0);
  }

 private:
  Db& db_;
};

}  // namespace

void add_audit_repos(SqliteEngine& engine) { engine.add_repo<AuditRepo, SqliteAuditRepo>(); }

}  // namespace mv::storage::sqlite
