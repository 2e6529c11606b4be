/*
 * Appends audit entries to a hash chain per business, lists them in pages and checks the chains.
 * record_audit reads the chain's head, links the new entry to it and inserts it, so no other entry
 * of that business may come between. Writing and checking share audit_entry_hash, and a change to
 * its fields or their order would make entries already stored fail the check.
 */
#include "features/audit/audit.h"

#include <nlohmann/json.hpp>

#include "domain/crypto.h"

namespace mv::domain {

// Covers every field that record_audit fills in except the hash itself.
std::string audit_entry_hash(const storage::AuditEntryRow& e) {
  // A JSON array, so no field's text can pass for a boundary between two.
  nlohmann::json content = {e.id,        e.business_id, e.seq,       e.user_id,
                            e.action,    e.module,      e.branch_id, e.ip_address,
                            e.record_id, e.created_at,  e.prev_hash};
  return hash_secret(content.dump());
}

void record_audit(storage::Tx& tx, const AuditFacts& facts) {
  auto& repo = tx.get<storage::AuditRepo>();
  storage::AuditEntryRow e;
  e.id = new_id();
  e.business_id = facts.business_id;
  auto head = repo.head(facts.business_id);
  // The first entry gets seq 1 and an empty prev_hash, the same values check_chain starts from.
  e.seq = head ? head->seq + 1 : 1;
  e.prev_hash = head ? head->hash : "";
  e.user_id = facts.user_id;
  e.action = facts.action;
  e.module = facts.module;
  e.branch_id = facts.branch_id;
  // Only a known user's branch is looked up; a system entry, or a user without a branch, keeps it
  // empty.
  if (e.branch_id.empty() && !e.user_id.empty()) {
    e.branch_id = repo.branch_of_user(facts.business_id, facts.user_id).value_or("");
  }
  e.ip_address = facts.ip_address;
  e.record_id = facts.record_id;
  e.created_at = facts.at_ms;
  // Must come after the last field is set, since the hash covers them all.
  e.hash = audit_entry_hash(e);
  repo.insert(e);
}

AuditPage list_audit(storage::Tx& tx, const Actor& actor, const std::string& action,
                     const PageRequest& page) {
  auto& repo = tx.get<storage::AuditRepo>();
  AuditPage out;
  // Counted with the same action filter as the rows, so the page numbers fit the list.
  int64_t total = repo.count(actor.business_id, action);
  out.meta = page_meta(total, page);
  out.rows = repo.page(actor.business_id, action, page.offset(), page.limit);
  return out;
}

// Stops at the first break, as later links prove nothing once one fails. Entries numbered 1, 2, 4
// give checked 2, broken_at 4 and the problem "entry 3 is missing". An empty chain reports 0
// checked and no break.
ChainReport check_chain(const std::string& business_id,
                        const std::vector<storage::AuditEntryRow>& chain) {
  ChainReport report;
  report.business_id = business_id;
  std::string prev;
  int64_t expected_seq = 1;
  for (const auto& e : chain) {
    std::string problem;
    // The number is tested first: after a gap the link would fail too, and the report would name
    // the less exact problem.
    if (e.seq != expected_seq) {
      problem = "entry " + std::to_string(expected_seq) + " is missing";
    } else if (e.prev_hash != prev) {
      problem = "it does not follow the entry before it";
    } else if (audit_entry_hash(e) != e.hash) {
      problem = "its content was changed";
    }
    if (!problem.empty()) {
      report.broken_at = e.seq;
      report.problem = problem;
      return report;
    }
    prev = e.hash;
    ++expected_seq;
    ++report.checked;
  }
  return report;
}

std::vector<ChainReport> verify_audit_chains(storage::Store& store) {
  std::vector<ChainReport> out;
  store.read_scan([&](storage::Tx& tx) {
    auto& repo = tx.get<storage::AuditRepo>();
    for (const auto& business : repo.businesses()) {
      out.push_back(check_chain(business, repo.chain(business)));
    }
  });
  return out;
}

}  // namespace mv::domain
