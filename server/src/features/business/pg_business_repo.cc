#include <string>
#include <vector>

#include "features/business/business_family.h"
#include "features/business/business_repo.h"
#include "features/business/stored_colors.h"
#include "storage/postgres/pg_db.h"
#include "storage/postgres/pg_engine.h"

namespace mv::storage::postgres {
namespace {

class PgBusinessRepo : public BusinessRepo {
 public:
  explicit PgBusinessRepo(Db& db) : db_(db) {}

  void insert(const BusinessRow& r) override {
    Query(db_,
          "INSERT INTO businesses(id, name, email, phone, address, business_type, website, "
          "contact_email, contact_phone, logo, owner_signature, brand_colors, created_at) "
          "VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10,$11,$12,$13)")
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
            "WHERE id = $1");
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

}  // namespace

void add_business_repos(PgEngine& engine) { engine.add_repo<BusinessRepo, PgBusinessRepo>(); }

}  // namespace mv::storage::postgres
