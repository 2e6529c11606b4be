/*
 * Turns stored audit entries, already joined with their names, into the JSON array an answer
 * carries. Optional parts are left out when empty, so a reader must test for the key.
 */
#include "features/audit/audit_views.h"

#include "http/views.h"

namespace mv::http {

namespace {

nlohmann::json audit_entry_json(const storage::AuditListRow& r) {
  const auto& e = r.entry;
  nlohmann::json out = {{"_id", e.id},
                        {"action", e.action},
                        {"module", e.module},
                        {"createdAt", iso_time(e.created_at)}};
  // A member who has since been removed still shows who they were.
  if (!e.user_id.empty()) {
    // The id comes from the entry itself, so it is shown even when the join found no user; name
    // and email then become "".
    out["userId"] = {{"_id", e.user_id},
                     {"name", r.user_name.value_or("")},
                     {"email", r.user_email.value_or("")}};
  }
  if (!e.branch_id.empty()) {
    // "N/A" stands in when the branch id matches no branch row of this business.
    out["branch"] = {{"_id", e.branch_id}, {"branchName", r.branch_name.value_or("N/A")}};
  }
  if (!e.ip_address.empty()) out["ipAddress"] = e.ip_address;
  if (!e.record_id.empty()) out["recordId"] = e.record_id;
  return out;
}

}  // namespace

nlohmann::json audit_entries_json(const std::vector<storage::AuditListRow>& rows) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& r : rows) out.push_back(audit_entry_json(r));
  return out;
}

}  // namespace mv::http
