// Strict reading of a JSON object into typed values. Every problem found is
// collected, and `done()` refuses the request with all of them at once (400,
// `message` a list), including fields that the request does not accept. A
// reader that returned normally has read every field it was given.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "domain/money.h"

namespace mv::validation {

// Objects and arrays may nest this deep in a request body, the body itself
// counting as the first level.
inline constexpr size_t kMaxBodyDepth = 64;

// Parses a request body: empty means {}. Anything but a JSON object is
// refused (400), as are bodies nested deeper than kMaxBodyDepth and objects
// that repeat a key.
nlohmann::json parse_body(const std::string& body);

class Fields {
 public:
  explicit Fields(const nlohmann::json& object) : object_(object) {}

  // A string, trimmed of surrounding spaces. Required: present and not empty.
  std::string text(const char* name, size_t max_len = 200);
  // Absent gives none; present must be a string (empty allowed unless `non_empty`).
  std::optional<std::string> opt_text(const char* name, size_t max_len = 200,
                                      bool non_empty = false);
  std::string email(const char* name);
  std::optional<std::string> opt_email(const char* name);  // empty text allowed
  // A string kept exactly as sent (passwords: spaces count).
  std::optional<std::string> opt_raw(const char* name, size_t max_len = 200);
  std::string raw(const char* name, size_t max_len = 200);
  std::optional<bool> opt_bool(const char* name);
  std::string one_of(const char* name, const std::vector<std::string>& allowed);
  std::optional<std::string> opt_one_of(const char* name, const std::vector<std::string>& allowed);
  std::optional<domain::Kobo> opt_money(const char* name);
  std::optional<domain::Quarters> opt_quantity(const char* name);
  // An object of permission keys to booleans.
  std::map<std::string, bool> grant_map(const char* name);

  // A member of any JSON type, counted as read; none when absent. For lists
  // and objects, which the caller checks itself.
  const nlohmann::json* opt_any(const char* name) { return get(name); }
  bool has(const char* name) const { return object_.contains(name); }
  void problem(std::string_view message) { problems_.emplace_back(message); }

  // Refuses unknown fields and every problem collected so far.
  void done();

 private:
  const nlohmann::json* get(const char* name);

  const nlohmann::json& object_;
  std::set<std::string> read_;
  std::vector<std::string> problems_;
};

bool looks_like_email(const std::string& s);
// A calendar day written YYYY-MM-DD.
bool is_iso_day(const std::string& s);

}  // namespace mv::validation
