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

}  // namespace mv::domain
