#include "features/audit/audit.h"
#include "features/audit/audit_actions.h"
#include "features/audit/audit_family.h"
#include "features/audit/audit_views.h"
#include "http/router.h"
#include "storage/store.h"
#include "validation/query.h"

namespace mv::http {
namespace {

using domain::Rule;
using nlohmann::json;

constexpr size_t kLongestActionFilter = 100;

// An id the way answers carry one: a text, or an object with `_id`.
std::string id_in(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_object() && value.contains("_id") && value["_id"].is_string()) {
    return value["_id"].get<std::string>();
  }
  return "";
}

std::string member_id(const json& object, const char* name) {
  if (!object.is_object() || !object.contains(name)) return "";
  return id_in(object[name]);
}

// What the entry of a write says: the record is the path's id, else the id
// of what the answer carries; the branch is the record itself for a branch,
// else the branch the request or the answer names, else (left empty here) the
// member's own branch.
domain::AuditFacts facts_of(const WriteEvent& w) {
  domain::AuditFacts f;
  auto words = domain::audit_action_of(w.request.method, w.route);
  f.business_id = w.actor.business_id;
  f.user_id = w.actor.user_id;
  f.action = words.action;
  f.module = words.module;
  f.ip_address = w.request.remote_addr;
  f.at_ms = w.at_ms;
  json answer = json::parse(w.answer, nullptr, /*allow_exceptions=*/false);
  json data = answer.is_object() && answer.contains("data") ? answer["data"] : json();
  auto id = w.params.find("id");
  if (id != w.params.end()) {
    f.record_id = id->second;
  } else {
    f.record_id = member_id(data, "_id");
    if (f.record_id.empty()) f.record_id = member_id(data, "id");
  }
  if (w.route == "/users/change-password") f.record_id = w.actor.user_id;
  if (words.module == "branches") {
    f.branch_id = f.record_id;
  } else {
    if (w.body) f.branch_id = member_id(*w.body, "branchId");
    if (f.branch_id.empty()) f.branch_id = member_id(data, "branchId");
  }
  return f;
}

std::string read_action_filter(const std::optional<std::string>& text) {
  if (!text) return "";
  auto first = text->find_first_not_of(' ');
  if (first == std::string::npos) return "";
  std::string trimmed = text->substr(first, text->find_last_not_of(' ') - first + 1);
  if (trimmed.size() > kLongestActionFilter) {
    domain::fail(domain::ErrorKind::kInvalid, "The action to search for is too long.");
  }
  return trimmed;
}

}  // namespace

void add_audit_routes(Router& r) {
  r.set_write_recorder([](storage::Tx& tx, const WriteEvent& w) {
    domain::AuditFacts facts = facts_of(w);
    // A change to an item happens in the item's branch.
    if (facts.branch_id.empty() && facts.module == "inventory" && !facts.record_id.empty()) {
      auto branch = tx.get<storage::AuditRepo>().branch_of_item(facts.business_id, facts.record_id);
      facts.branch_id = branch.value_or("");
    }
    domain::record_audit(tx, facts);
  });

  r.add("GET", "/audit-logs", Rule::owner(), [](RequestContext& ctx) {
    auto page = validation::page_request(ctx.query("page"), ctx.query("limit"))
                    .value_or(domain::PageRequest{});
    std::string action = read_action_filter(ctx.query("action"));
    return ctx.read([&](storage::Tx& tx) {
      auto p = domain::list_audit(tx, ctx.actor(), action, page);
      return page_reply(audit_entries_json(p.rows), p.meta);
    });
  });
}

}  // namespace mv::http
