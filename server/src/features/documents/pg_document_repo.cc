/*
 * Keeps documents in PostgreSQL behind the DocumentRepo interface. Each method runs one statement
 * on a borrowed Db, while the column list, binding order and row reading come from
 * document_rows.h. add_document_repos makes the class known to the engine.
 */
#include <string>
#include <vector>

#include "features/documents/document_family.h"
#include "features/documents/document_repo.h"
#include "features/documents/document_rows.h"
#include "storage/postgres/pg_db.h"
#include "storage/postgres/pg_engine.h"

namespace mv::storage::postgres {
namespace {

class PgDocumentRepo : public DocumentRepo {
 public:
  explicit PgDocumentRepo(Db& db) : db_(db) {}

  void insert(const DocumentRow& r) override {
    // Thirteen placeholders stand for the thirteen columns and the thirteen values of
    // bind_document; a new column has to be added to all three.
    Query q(db_, "INSERT INTO documents(" MV_DOCUMENT_COLUMNS
                 ") VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10,$11,$12,$13)");
    bind_document(q, r).run();
  }

  std::vector<DocumentRow> list(const std::string& business_id, const std::string& kind,
                                int64_t offset, int64_t limit) override {
    // `seq` keeps documents recorded in the same millisecond in the order they came.
    Query q(db_, "SELECT " MV_DOCUMENT_COLUMNS
                 " FROM documents WHERE business_id = $1 AND kind = $2 "
                 "ORDER BY created_at, seq LIMIT $3 OFFSET $4");
    // The limit is $3 and the offset $4, so they are bound in the reverse of the parameter order.
    // Limit 20 with offset 40 gives the 41st to 60th document.
    q.bind(business_id).bind(kind).bind(limit).bind(offset);
    std::vector<DocumentRow> out;
    while (q.next()) out.push_back(read_document(q));
    return out;
  }

  int64_t count(const std::string& business_id, const std::string& kind) override {
    Query q(db_, "SELECT COUNT(*) FROM documents WHERE business_id = $1 AND kind = $2");
    q.bind(business_id).bind(kind);
    return q.next() ? q.int64(0) : 0;
  }

  int64_t remove(const std::string& business_id, const std::string& kind,
                 const std::string& doc_id) override {
    Query q(db_, "DELETE FROM documents WHERE business_id = $1 AND kind = $2 AND doc_id = $3");
    q.bind(business_id).bind(kind).bind(doc_id).run();
    return q.changes();
  }

 private:
  // Borrowed, not owned: it must outlive this object.
  Db& db_;
};

}  // namespace

void add_document_repos(PgEngine& engine) { engine.add_repo<DocumentRepo, PgDocumentRepo>(); }

}  // namespace mv::storage::postgres
