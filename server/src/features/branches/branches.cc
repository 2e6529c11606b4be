/*
 * Holds the rules for listing, reading, creating, changing and removing branches. Each function
 * works in the caller's transaction and takes the business from the actor, never from the request
 * fields. Update and remove first go through get_branch, so an id outside the actor's business
 * ends as not found before anything is written.
 */
#include "features/branches/branches.h"

#include <ctime>

#include "domain/crypto.h"
#include "domain/errors.h"
#include "features/branches/branch_repo.h"
#include "features/staff/user_repo.h"
#include "storage/store.h"

namespace mv::domain {

std::string utc_day(int64_t ms) {
  // Whole seconds are enough for a day: 86,399,999 ms becomes 86,399 s and gives "1970-01-01",
  // while 86,400,000 ms gives "1970-01-02".
  std::time_t t = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
  return buf;
}

std::vector<storage::BranchRow> list_branches(storage::Tx& tx, const Actor& actor) {
  return tx.get<storage::BranchRepo>().list(actor.business_id);
}

storage::BranchRow get_branch(storage::Tx& tx, const Actor& actor, const std::string& id) {
  auto b = tx.get<storage::BranchRepo>().find(actor.business_id, id);
  if (!b) fail(ErrorKind::kNotFound, "Branch not found.");
  return *b;
}

storage::BranchRow create_branch(storage::Tx& tx, Deps& deps, const Actor& actor,
                                 const BranchFields& in) {
  storage::BranchRow b;
  b.id = new_id();
  b.business_id = actor.business_id;
  b.branch_name = in.branch_name.value_or("");
  b.location = in.location.value_or("");
  b.address = in.address.value_or("");
  b.email = in.email.value_or("");
  b.phone = in.phone.value_or("");
  b.status = in.status.value_or("active");
  // One clock reading for both, so a new branch starts with equal times.
  b.created_at = b.updated_at = deps.clock.now_ms();
  tx.get<storage::BranchRepo>().insert(b);
  return b;
}

storage::BranchRow update_branch(storage::Tx& tx, Deps& deps, const Actor& actor,
                                 const std::string& id, const BranchFields& in) {
  storage::BranchRow b = get_branch(tx, actor, id);
  // Only fields that were sent replace the stored ones: sending just a phone keeps the name, while
  // an empty address that was sent clears the old one.
  if (in.branch_name) b.branch_name = *in.branch_name;
  if (in.location) b.location = *in.location;
  if (in.address) b.address = *in.address;
  if (in.email) b.email = *in.email;
  if (in.phone) b.phone = *in.phone;
  if (in.status) b.status = *in.status;
  b.updated_at = deps.clock.now_ms();
  tx.get<storage::BranchRepo>().update(b);
  return b;
}

void remove_branch(storage::Tx& tx, Deps& deps, const Actor& actor, const std::string& id) {
  storage::BranchRow b = get_branch(tx, actor, id);
  // The list still includes this branch, so a count of 1 means it is the last one; with 2, one
  // remains after the removal. The checks run in turn, and the first that fails decides the
  // message.
  if (tx.get<storage::BranchRepo>().list(actor.business_id).size() <= 1) {
    fail(ErrorKind::kConflict, "A business needs at least one branch.");
  }
  if (tx.get<storage::UserRepo>().count_in_branch(actor.business_id, b.id) > 0) {
    fail(ErrorKind::kConflict,
         "Staff still work in this branch. Move them to another branch or remove them first.");
  }
  if (tx.get<storage::BranchRepo>().live_items_in(actor.business_id, b.id) > 0) {
    fail(ErrorKind::kConflict,
         "Items are still kept in this branch. Move them to another branch or delete them first.");
  }
  // Sales stay on record for good, so their branch does too.
  if (tx.get<storage::BranchRepo>().has_sales(actor.business_id, b.id)) {
    fail(ErrorKind::kConflict,
         "This branch has sales on record, so it cannot be deleted. Suspend it instead.");
  }
  // The time is passed because the row is kept for old records and only hidden from reads.
  tx.get<storage::BranchRepo>().remove(actor.business_id, b.id, deps.clock.now_ms());
}

}  // namespace mv::domain
