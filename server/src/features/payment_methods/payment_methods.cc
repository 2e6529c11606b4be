/*
 * Keeps a business's payment methods in order and hands the default flag on as methods are added,
 * chosen or removed. Each operation takes its repository from the caller's Tx and passes the
 * actor's business_id to it, so ids are looked up within that business. The checks run before the
 * writes, and a failed check leaves through fail().
 */
#include "features/payment_methods/payment_methods.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "domain/crypto.h"
#include "domain/errors.h"

namespace mv::domain {
namespace {

// A business lists its own ways to be paid; more than this is a mistake.
constexpr size_t kMaxMethods = 50;

const std::vector<std::pair<std::string, std::string>>& kinds() {
  static const std::vector<std::pair<std::string, std::string>> k = {
      {"nigerian_bank", "Nigerian Bank"}, {"international_bank", "International Bank"},
      {"tag_payment", "Tag Payment"},     {"wallet", "Crypto Wallet"},
      {"custom", "Custom Instruction"},
  };
  return k;
}

// Shared lookup of the operations that take an id; an id belonging to another business gives the
// same not-found error as an unknown one.
storage::PaymentMethodRow found(storage::PaymentMethodRepo& repo, const Actor& actor,
                                const std::string& id) {
  auto m = repo.find(actor.business_id, id);
  if (!m) fail(ErrorKind::kNotFound, "Payment method not found.");
  return *m;
}

}  // namespace

const std::vector<std::string>& payment_kinds() {
  static const std::vector<std::string> types = [] {
    std::vector<std::string> t;
    for (const auto& [type, label] : kinds()) t.push_back(type);
    return t;
  }();
  return types;
}

// An unknown kind is its own label. In that case the reference returned is the argument itself, so
// it lives only as long as the caller's string.
const std::string& payment_kind_label(const std::string& type) {
  for (const auto& [t, label] : kinds()) {
    if (t == type) return label;
  }
  return type;
}

std::vector<storage::PaymentMethodRow> list_payment_methods(storage::Tx& tx, const Actor& actor) {
  return tx.get<storage::PaymentMethodRepo>().list(actor.business_id);
}

storage::PaymentMethodRow add_payment_method(storage::Tx& tx, const Clock& clock,
                                             const Actor& actor, const NewPaymentMethod& in) {
  auto& repo = tx.get<storage::PaymentMethodRepo>();
  auto existing = repo.list(actor.business_id);
  if (existing.size() >= kMaxMethods) {
    fail(ErrorKind::kConflict, "A business can keep at most " + std::to_string(kMaxMethods) +
                                   " payment methods. Remove one first.");
  }
  storage::PaymentMethodRow row;
  row.id = new_id();
  row.business_id = actor.business_id;
  row.type = in.type;
  row.label = payment_kind_label(in.type);
  row.currency = in.currency;
  row.fields_json = nlohmann::json(in.fields).dump();
  // Methods are listed in the order they were added; two added within the
  // same millisecond must not swap places, so each is stamped after the last.
  row.created_at = clock.now_ms();
  // With the clock at 1000 and methods stamped 1000 and 1001, the new one gets 1002. This also
  // keeps the order if the clock has moved backwards.
  for (const auto& m : existing) row.created_at = std::max(row.created_at, m.created_at + 1);
  repo.insert(row);
  bool has_default = false;
  for (const auto& m : existing) has_default = has_default || m.is_default;
  if (in.is_default || !has_default) {
    // The flag is moved after the insert because make_default updates a stored row; the local copy
    // is then set to match what is returned.
    repo.make_default(actor.business_id, row.id);
    row.is_default = true;
  }
  return row;
}

void remove_payment_method(storage::Tx& tx, const Actor& actor, const std::string& id) {
  auto& repo = tx.get<storage::PaymentMethodRepo>();
  auto m = found(repo, actor, id);
  repo.remove(actor.business_id, id);
  if (!m.is_default) return;
  // Listed after the removal, so the removed method cannot be picked again; the list runs oldest
  // first, which makes front() the heir.
  auto rest = repo.list(actor.business_id);
  if (!rest.empty()) repo.make_default(actor.business_id, rest.front().id);
}

storage::PaymentMethodRow make_default_payment_method(storage::Tx& tx, const Actor& actor,
                                                      const std::string& id) {
  auto& repo = tx.get<storage::PaymentMethodRepo>();
  // Must come before make_default, which would clear the current default even if the id matched no
  // row.
  auto m = found(repo, actor, id);
  repo.make_default(actor.business_id, id);
  m.is_default = true;
  return m;
}

}  // namespace mv::domain
