/*
 * Stores in PostgreSQL when each alert was dismissed, one row per business and alert id, and
 * registers that repository with the engine.
 */
#include <map>
#include <string>

#include "features/alerts/alert_family.h"
#include "features/alerts/alert_repo.h"
#include "features/alerts/alert_rows.h"
#include "storage/postgres/pg_db.h"
#include "storage/postgres/pg_engine.h"

namespace mv::storage::postgres {
namespace {

class PgAlertDismissalRepo : public AlertDismissalRepo {
 public:
  explicit PgAlertDismissalRepo(Db& db) : db_(db) {}

  void dismiss(const std::string& business_id, const std::string& alert_id, int64_t now) override {
    // Dismissing again updates the row instead of failing on the primary key, and GREATEST keeps
    // the later time: with 900 stored, an arriving 800 leaves 900.
    Query(db_,
          "INSERT INTO alert_dismissals(business_id, alert_id, dismissed_at) VALUES ($1,$2,$3) "
          "ON CONFLICT (business_id, alert_id) DO UPDATE SET dismissed_at = "
          "GREATEST(alert_dismissals.dismissed_at, EXCLUDED.dismissed_at)")
        .bind(business_id)
        .bind(alert_id)
        .bind(now)
        .run();
  }

  std::map<std::string, int64_t> all(const std::string& business_id) override {
    Query q(db_,
            "SELECT " MV_ALERT_DISMISSAL_COLUMNS " FROM alert_dismissals WHERE business_id = $1");
    q.bind(business_id);
    return read_dismissals(q);
  }

 private:
  // Borrowed, not owned: the Db must outlive this repository.
  Db& db_;
};

}  // namespace

void add_alert_repos(PgEngine& engine) {
  engine.add_repo<AlertDismissalRepo, PgAlertDismissalRepo>();
}

}  // namespace mv::storage::postgres
