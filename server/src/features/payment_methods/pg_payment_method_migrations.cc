// The payment methods family's migrations. Released migrations are never
// edited: a change of schema is a new, higher number here and in the file of
// the other engine beside this one.
#include "features/payment_methods/payment_method_family.h"
#include "storage/postgres/pg_engine.h"

namespace mv::storage::postgres {
namespace {

const char* const kPaymentMethods = R"SQL(
CREATE TABLE business_payment_methods (
  id TEXT PRIMARY KEY,
  business_id TEXT NOT NULL REFERENCES businesses(id),
  type TEXT NOT NULL,
  label TEXT NOT NULL,
  currency TEXT NOT NULL,
  is_default BIGINT NOT NULL,
  fields TEXT NOT NULL,
  created_at BIGINT NOT NULL
);
CREATE INDEX business_payment_methods_by_business
  ON business_payment_methods(business_id, created_at);
CREATE UNIQUE INDEX business_payment_methods_one_default
  ON business_payment_methods(business_id) WHERE is_default = 1;
)SQL";

}  // namespace

std::vector<Migration> payment_method_migrations() {
  return {
      {1, kPaymentMethods},
  };
}

}  // namespace mv::storage::postgres
