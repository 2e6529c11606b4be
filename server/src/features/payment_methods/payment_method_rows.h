// How both storage engines read and write payment methods; only the
// placeholders differ between their SQL.
#pragma once

#include "features/payment_methods/payment_method_repo.h"

#define MV_PAYMENT_METHOD_COLUMNS \
  "id, business_id, type, label, currency, is_default, fields, created_at"

namespace mv::storage {

template <class Query>
Query& bind_payment_method(Query& q, const PaymentMethodRow& r) {
  return q.bind(r.id)
      .bind(r.business_id)
      .bind(r.type)
      .bind(r.label)
      .bind(r.currency)
      .bind(int64_t{r.is_default ? 1 : 0})
      .bind(r.fields_json)
      .bind(r.created_at);
}

template <class Query>
PaymentMethodRow read_payment_method(const Query& q) {
  PaymentMethodRow r;
  r.id = q.text(0);
  r.business_id = q.text(1);
  r.type = q.text(2);
  r.label = q.text(3);
  r.currency = q.text(4);
  r.is_default = q.int64(5) != 0;
  r.fields_json = q.text(6);
  r.created_at = q.int64(7);
  return r;
}

}  // namespace mv::storage
