/*
 * Keeps documents in SQLite behind the DocumentRepo interface, one statement for each method on a
 * borrowed Db. Columns, binding order and row reading are shared with the other engine through
 * document_rows.h.
 */
#include <string>
#include <vector>

#include "features/documents/document_family.h"
#include "features/documents/document_repo.h"
#include "features/documents/document_rows.h"
#include "storage/sqlite/sqlite_db.h"
#include "storage/sqlite/sqlite_engine.h"

namespace mv::storage::sqlite {
namespace {

class SqliteDocumentRepo : public DocumentRepo {
 public:
  explicit SqliteDocumentRepo(Db& db) : db_(db) {}

  void insert(const DocumentRow& r) override {
    Query q(db_,
            "INSERT INTO documents(" MV_DOCUMENT_COLUMNS ") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
    bind_document(q, r).run();
  }

  std::vector<DocumentRow> list(const std::string& business_id, const std::string& kind,
                                int64_t offset, int64_t limit) override {
    // Documents of the same millisecond are told apart by rowid, which SQLite keeps beside the
    // table's text primary key.
    Query q(db_, "SELECT " MV_DOCUMENT_COLUMNS
                 " FROM documents WHERE business_id = ? AND kind = ? "
                 "ORDER BY created_at, rowid LIMIT ? OFFSET ?");
    // Plain question marks are filled by position, so the limit must be bound before the offset
    // although the parameters come the other way round.
    q.bind(business_id).bind(kind).bind(limit).bind(offset);
    std::vector<DocumentRow> out;
    while (q.next()) out.push_back(read_document(q));
    return out;
  }

  int64_t count(const std::string& business_id, const std::string& kind) override {
    Query q(db_, "SELECT COUNT(*) FROM documents WHERE business_id = ? AND kind = ?");
    q.bind(business_id).bind(kind);
    return q.next() ? q.int64(0) : 0;
  }

  int64_t remove(const std::string& business_id, const std::string& kind,
                 const std::string& doc_id) override {
    Query(db_, "DELETE FROM documents WHERE business_id = ? AND kind = ? AND doc_id = ?")
        .bind(business_id)
        .bind(kind)
        .bind(doc_id)
        .run();
    // The count is asked of the connection, not of the query, so no other statement may come
    // between the delete and this line.
    return db_.changes();
  }

 private:
  Db& db_;
};

}  // namespace

void add_document_repos(SqliteEngine& engine) {
  engine.add_repo<DocumentRepo, SqliteDocumentRepo>();
}

}  // namespace mv::storage::sqlite
