/*
 * Stores alert dismissal times in SQLite, one row per business and alert id, and registers that
 * repository with the engine.
 */
#include <map>
#include <string>

#include "features/alerts/alert_family.h"
#include "features/alerts/alert_repo.h"
#include "features/alerts/alert_rows.h"
#include "storage/sqlite/sqlite_db.h"
#include "storage/sqlite/sqlite_engine.h"

namespace mv::storage::sqlite {
namespace {

class SqliteAlertDismissalRepo : public AlertDismissalRepo {
 public:
  explicit SqliteAlertDismissalRepo(Db& db) : db_(db) {}

  void dismiss(const std::string& business_id, const std::string& alert_id, int64_t now) override {
    // With two arguments MAX is SQLite's scalar function, not the aggregate, so a repeated
    // dismissal keeps the later of the stored and the arriving time. The bare dismissed_at is the
    // stored row's.
    Query(db_,
          "INSERT INTO alert_dismissals(business_id, alert_id, dismissed_at) VALUES (?,?,?) "
          "ON CONFLICT(business_id, alert_id) DO UPDATE SET dismissed_at = "
          "MAX(dismissed_at, excluded.dismissed_at)")
        .bind(business_id)
        .bind(alert_id)
        .bind(now)
        .run();
  }

  std::map<std::string, int64_t> all(const std::string& business_id) override {
    Query q(db_,
            "SELECT " MV_ALERT_DISMISSAL_COLUMNS " FROM alert_dismissals WHERE business_id = ?");
    q.bind(business_id);
    return read_dismissals(q);
  }

 private:
  // A reference the repository does not own, so the Db has to outlive it.
  Db& db_;
};

}  // namespace

void add_alert_repos(SqliteEngine& engine) {
  engine.add_repo<AlertDismissalRepo, SqliteAlertDismissalRepo>();
}

}  // namespace mv::storage::sqlite
