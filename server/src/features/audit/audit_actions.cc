#include "features/audit/audit_actions.h"

#include <map>
#include <vector>

namespace mv::domain {
namespace {

std::vector<std::string> segments_of(const std::string& route) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= route.size()) {
    size_t slash = route.find('/', start);
    if (slash == std::string::npos) slash = route.size();
    if (slash > start) out.push_back(route.substr(start, slash - start));
    start = slash + 1;
  }
  return out;
}

std::string upper_words(const std::string& text) {
  std::string out;
  for (char ch : text) {
    if (ch == '-' || ch == ' ') {
      out += '_';
    } else if (ch >= 'a' && ch <= 'z') {
      out += static_cast<char>(ch - 'a' + 'A');
    } else {
      out += ch;
    }
  }
  return out;
}

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The kind of record a collection holds: "categories" → "category".
std::string singular(const std::string& word) {
  if (ends_with(word, "ies")) return word.substr(0, word.size() - 3) + "y";
  for (const char* end : {"ches", "shes", "sses", "xes"}) {
    if (ends_with(word, end)) return word.substr(0, word.size() - 2);
  }
  if (ends_with(word, "s") && !ends_with(word, "ss")) return word.substr(0, word.size() - 1);
  return word;
}

std::string verb_of(const std::string& method) {
  if (method == "POST") return "CREATE";
  if (method == "DELETE") return "DELETE";
  return "UPDATE";
}

// Paths whose first segment does not name what an owner would call the area.
const std::map<std::string, std::string>& module_names() {
  static const std::map<std::string, std::string> names = {
      {"users", "staff"},
      {"upload", "uploads"},
      {"business-payment-methods", "payment methods"},
  };
  return names;
}

// Routes whose path ends in a verb of their own (or in what they change),
// by that last segment.
const std::map<std::string, std::string>& tail_actions() {
  static const std::map<std::string, std::string> actions = {
      {"repay", "REPAY_DEBT"},
      {"add-debt", "ADD_DEBT"},
      {"archive", "ARCHIVE_CUSTOMER"},
      {"disable", "DISABLE_USER"},
      {"enable", "ENABLE_USER"},
      {"permissions", "UPDATE_PERMISSIONS"},
      {"reset-password", "RESET_PASSWORD"},
      {"change-password", "CHANGE_PASSWORD"},
      {"adjust-stock", "ADJUST_STOCK"},
      {"generate", "GENERATE_BARCODE"},
      {"update-profile", "UPDATE_BUSINESS"},
      {"image", "UPLOAD_IMAGE"},
      {"logout", "LOGOUT"},
      {"status", "UPDATE_ORDER_STATUS"},
  };
  return actions;
}

// Modules whose routes name their collection one segment down
// ("/fashion/orders/:id"), with the record a collection holds where its name
// would read wrong ("/fashion/inventory" holds fashion items).
const std::map<std::string, std::map<std::string, std::string>>& areas() {
  static const std::map<std::string, std::map<std::string, std::string>> areas = {
      {"fashion", {{"inventory", "FASHION_ITEM"}, {"sales", "FASHION_SALE"}}},
  };
  return areas;
}

}  // namespace

AuditAction audit_action_of(const std::string& method, const std::string& route) {
  auto segs = segments_of(route);
  if (segs.empty()) return {verb_of(method), ""};
  AuditAction out;
  auto named = module_names().find(segs.front());
  out.module = named != module_names().end() ? named->second : segs.front();
  std::string record;
  if (auto area = areas().find(segs.front()); area != areas().end() && segs.size() > 1) {
    segs.erase(segs.begin());
    auto kind = area->second.find(segs.front());
    if (kind != area->second.end()) record = kind->second;
  }
  if (record.empty()) record = upper_words(singular(segs.front()));

  // A last literal segment after the collection is a verb of the route's own
  // ("/debts/:id/repay") or the thing it changes ("/inventory/:id/barcode");
  // "/categories/business" is the collection itself.
  const std::string& last = segs.back();
  if (segs.size() > 1 && last[0] != ':' && last != "business") {
    auto known = tail_actions().find(last);
    out.action = known != tail_actions().end()
                     ? known->second
                     : verb_of(method) + "_" + upper_words(singular(last));
    return out;
  }
  out.action = verb_of(method) + "_" + record;
  return out;
}

}  // namespace mv::domain
