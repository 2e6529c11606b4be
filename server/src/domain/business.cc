/*
 * Loads the actor's business with its branches, and fails with kNotFound when the business does
 * not exist.
 */
#include "domain/business.h"

#include "domain/errors.h"

namespace mv::domain {

BusinessProfile business_profile(storage::Tx& tx, const Actor& actor) {
  auto b = tx.businesses().find(actor.business_id);
  if (!b) fail(ErrorKind::kNotFound, "Business not found.");
  return {*b, tx.branches().list(actor.business_id)};
}

}  // namespace mv::domain
