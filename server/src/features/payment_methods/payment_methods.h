// The rules of a business's payment methods: one of them, whenever there is
// any, is the default.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "domain/clock.h"
#include "domain/rights.h"
#include "features/payment_methods/payment_method_repo.h"
#include "storage/store.h"

namespace mv::domain {

// A method as sent: its kind, currency, default flag and details, already
// checked against the kind.
struct NewPaymentMethod {
  std::string type;
  std::string currency;
  bool is_default = false;
  std::map<std::string, std::string> fields;
};

// The label shown for a kind ("Nigerian Bank" for nigerian_bank, ...).
const std::string& payment_kind_label(const std::string& type);
const std::vector<std::string>& payment_kinds();

std::vector<storage::PaymentMethodRow> list_payment_methods(storage::Tx& tx, const Actor& actor);
// The first method of a business becomes its default whatever was sent.
storage::PaymentMethodRow add_payment_method(storage::Tx& tx, const Clock& clock,
                                             const Actor& actor, const NewPaymentMethod& in);
// Removing the default hands it to the oldest method left.
void remove_payment_method(storage::Tx& tx, const Actor& actor, const std::string& id);
storage::PaymentMethodRow make_default_payment_method(storage::Tx& tx, const Actor& actor,
                                                      const std::string& id);

}  // namespace mv::domain
