// The record of who changed what. Every signed-in write that succeeds adds one
// entry in its own transaction (the router hands it over, see audit_routes.cc),
// and sign-ins add theirs; a failed write adds none, and a repeat answered
// from its Idempotency-Key adds none.
//
// Each business's entries form a hash chain: an entry's hash covers its
// content and the hash of the entry before it, so an entry edited, removed or
// slipped in behind the service's back breaks the chain from there on.
// (Removing the newest entries leaves a shorter chain that still holds; the
// count checked is printed so it can be compared with an earlier check.)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/paging.h"
#include "domain/rights.h"
#include "features/audit/audit_repo.h"
#include "storage/store.h"

namespace mv::domain {

struct AuditFacts {
  std::string business_id;
  std::string user_id;  // empty: the system
  std::string action;
  std::string module;
  std::string branch_id;  // empty: the member's own branch, if they have one
  std::string ip_address;
  std::string record_id;
  int64_t at_ms = 0;
};

// Adds the entry at the end of the business's chain. Runs inside the write it
// describes, in the business's write lane (every signed-in write is), so the
// entries of one business are added one at a time.
void record_audit(storage::Tx& tx, const AuditFacts& facts);

// The hash an entry must carry: hex SHA-256 of its content and prev_hash.
std::string audit_entry_hash(const storage::AuditEntryRow& entry);

struct AuditPage {
  std::vector<storage::AuditListRow> rows;
  PageMeta meta;
};
AuditPage list_audit(storage::Tx& tx, const Actor& actor, const std::string& action,
                     const PageRequest& page);

struct ChainReport {
  std::string business_id;
  int64_t checked = 0;               // entries whose links held
  std::optional<int64_t> broken_at;  // the seq of the first entry that does not
  std::string problem;               // what is wrong with it
};
// Checks one business's chain, oldest first.
ChainReport check_chain(const std::string& business_id,
                        const std::vector<storage::AuditEntryRow>& chain);
// Every business's chain.
std::vector<ChainReport> verify_audit_chains(storage::Store& store);

}  // namespace mv::domain
