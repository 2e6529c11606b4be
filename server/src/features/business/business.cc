/*
 * Reads a business's profile and applies branding changes to it, inside a transaction the caller
 * supplies. Both paths look up the actor's own business, fail with not found if it is missing, and
 * return it together with its branches.
 */
#include "features/business/business.h"

#include "domain/errors.h"
#include "features/branches/branch_repo.h"
#include "features/business/business_repo.h"
#include "storage/store.h"

namespace mv::domain {

BusinessProfile business_profile(storage::Tx& tx, const Actor& actor) {
  auto b = tx.get<storage::BusinessRepo>().find(actor.business_id);
  if (!b) fail(ErrorKind::kNotFound, "Business not found.");
  return {*b, tx.get<storage::BranchRepo>().list(actor.business_id)};
}

BusinessProfile update_branding(storage::Tx& tx, const Actor& actor, const BrandingChanges& in) {
  auto& repo = tx.get<storage::BusinessRepo>();
  auto b = repo.find(actor.business_id);
  if (!b) fail(ErrorKind::kNotFound, "Business not found.");
  // Presence decides, not content: a given empty website replaces the stored one, while an absent
  // website keeps it. The repository then writes every branding column, so the row must be loaded
  // first.
  if (in.website) b->website = *in.website;
  if (in.contact_email) b->contact_email = *in.contact_email;
  if (in.contact_phone) b->contact_phone = *in.contact_phone;
  if (in.logo) b->logo = *in.logo;
  if (in.owner_signature) b->owner_signature = *in.owner_signature;
  if (in.brand_colors) b->brand_colors = *in.brand_colors;
  repo.update_branding(*b);
  return {*b, tx.get<storage::BranchRepo>().list(actor.business_id)};
}

}  // namespace mv::domain
