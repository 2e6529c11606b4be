/*
 * Turns a request body into a JSON object and reads typed values out of it. parse_body throws at
 * the first fault, while the Fields readers note a problem, return an empty or partial value and
 * let reading go on. Lookups through get() record the name in read_, which done() compares with
 * the object's own keys. Callers therefore read all their fields first, then call done(), and use
 * the values only once it has returned.
 */
#include "validation/fields.h"

#include "domain/errors.h"
#include "domain/rights.h"

namespace mv::validation {
namespace {

using domain::DomainError;
using domain::ErrorKind;

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  // Blank input must leave here: substr() throws when its start is npos.
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

bool has_control_chars(const std::string& s) {
  // Read as unsigned, so UTF-8 bytes from 0x80 up don't turn negative and count as control
  // characters.
  for (unsigned char c : s) {
    if (c < 0x20 && c != '\t') return true;
  }
  return false;
}

std::string join(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& i : items) out += (out.empty() ? "" : ", ") + i;
  return out;
}

}  // namespace

nlohmann::json parse_body(const std::string& body) {
  using Event = nlohmann::json::parse_event_t;
  if (body.find_first_not_of(" \t\r\n") == std::string::npos) return nlohmann::json::object();
  // One entry per object or array still open, holding the keys an object has
  // had so far. The depth is refused before the parser opens the level, so no
  // tree deeper than the limit is ever built: copying or printing one walks it
  // recursively and a deep enough one ends the whole process.
  std::vector<std::set<std::string>> open;
  auto check = [&open](int /*depth*/, Event event, nlohmann::json& parsed) {
    switch (event) {
      case Event::object_start:
      case Event::array_start:
        // Tested before the push: with 63 levels open the 64th is accepted, with 64 open the next
        // one is refused.
        if (open.size() >= kMaxBodyDepth) {
          throw DomainError(ErrorKind::kInvalid, "Request body is nested more than " +
                                                     std::to_string(kMaxBodyDepth) +
                                                     " levels deep.");
        }
        // Arrays get a set too, though it stays empty, so that each end event pops the entry its
        // own start pushed.
        open.emplace_back();
        break;
      case Event::object_end:
      case Event::array_end:
        open.pop_back();
        break;
      case Event::key:
        // Without this the last of two equal keys would silently win.
        if (!open.back().insert(parsed.get<std::string>()).second) {
          std::string key = parsed.get<std::string>();
          if (key.size() > 60) key = key.substr(0, 60) + "...";
          throw DomainError(ErrorKind::kInvalid,
                            "Request body has the key \"" + key + "\" more than once.");
        }
        break;
      case Event::value:
        break;
    }
    // Returning false would drop the value from the result.
    return true;
  };
  // Bad syntax gives a discarded value instead of an exception; the DomainErrors thrown by the
  // callback still reach the caller.
  nlohmann::json j = nlohmann::json::parse(body, check, /*allow_exceptions=*/false);
  if (j.is_discarded()) throw DomainError(ErrorKind::kInvalid, "Request body is not valid JSON.");
  if (!j.is_object()) throw DomainError(ErrorKind::kInvalid, "Request body must be a JSON object.");
  return j;
}

bool looks_like_email(const std::string& s) {
  auto at = s.find('@');
  if (at == std::string::npos || at == 0 || s.find('@', at + 1) != std::string::npos) return false;
  auto dot = s.find('.', at);
  if (dot == std::string::npos || dot == at + 1 || dot + 1 >= s.size()) return false;
  for (unsigned char c : s) {
    if (c <= ' ' || c == '<' || c == '>' || c == ',' || c == ';' || c == '"') return false;
  }
  return s.size() <= 254;
}

// The pointer leads into the caller's JSON, which Fields holds by reference, so that object must
// outlive both.
const nlohmann::json* Fields::get(const char* name) {
  read_.insert(name);
  auto it = object_.find(name);
  if (it == object_.end()) return nullptr;
  return &*it;
}

std::optional<std::string> Fields::opt_raw(const char* name, size_t max_len) {
  const auto* v = get(name);
  if (!v) return std::nullopt;
  // A JSON null counts as present and is refused here, not treated as absent.
  if (!v->is_string()) {
    problem(std::string(name) + " must be a string");
    return std::nullopt;
  }
  std::string s = v->get<std::string>();
  if (s.size() > max_len) {
    problem(std::string(name) + " must be at most " + std::to_string(max_len) + " characters");
    return std::nullopt;
  }
  return s;
}

std::string Fields::raw(const char* name, size_t max_len) {
  if (!has(name)) {
    read_.insert(name);
    problem(std::string(name) + " is required");
    return {};
  }
  // An empty string passes, unlike in text(). If the value was refused, opt_raw has already noted
  // why.
  return opt_raw(name, max_len).value_or("");
}

// The length is checked before trimming, so surrounding spaces count towards max_len. Control
// characters are looked for after it: "Shop\n" becomes "Shop", but "a\nb" is refused.
std::optional<std::string> Fields::opt_text(const char* name, size_t max_len, bool non_empty) {
  auto s = opt_raw(name, max_len);
  if (!s) return std::nullopt;
  std::string t = trim(*s);
  if (has_control_chars(t)) {
    problem(std::string(name) + " must not contain line breaks or control characters");
    return std::nullopt;
  }
  if (non_empty && t.empty()) {
    problem(std::string(name) + " must not be empty");
    return std::nullopt;
  }
  return t;
}

std::string Fields::text(const char* name, size_t max_len) {
  if (!has(name)) {
    read_.insert(name);
    problem(std::string(name) + " is required");
    return {};
  }
  return opt_text(name, max_len, /*non_empty=*/true).value_or("");
}

std::optional<std::string> Fields::opt_email(const char* name) {
  auto s = opt_text(name, 254);
  // Empty text skips the format check and comes back as "", which differs from the none of an
  // absent field.
  if (s && !s->empty() && !looks_like_email(*s)) {
    problem(std::string(name) + " must be a valid email address");
    return std::nullopt;
  }
  return s;
}

std::string Fields::email(const char* name) {
  std::string s = text(name, 254);
  // Empty here means text() has already noted a problem, so a second message is avoided. A
  // malformed address is still returned; done() is what stops the request.
  if (!s.empty() && !looks_like_email(s)) {
    problem(std::string(name) + " must be a valid email address");
  }
  return s;
}

std::optional<bool> Fields::opt_bool(const char* name) {
  const auto* v = get(name);
  if (!v) return std::nullopt;
  // Nothing is converted: 0, 1 and "true" are refused.
  if (!v->is_boolean()) {
    problem(std::string(name) + " must be true or false");
    return std::nullopt;
  }
  return v->get<bool>();
}

std::optional<std::string> Fields::opt_one_of(const char* name,
                                              const std::vector<std::string>& allowed) {
  auto s = opt_text(name);
  if (!s) return std::nullopt;
  for (const auto& a : allowed) {
    // The match is exact and case-sensitive, on the trimmed text.
    if (*s == a) return s;
  }
  problem(std::string(name) + " must be one of: " + join(allowed));
  return std::nullopt;
}

std::string Fields::one_of(const char* name, const std::vector<std::string>& allowed) {
  if (!has(name)) {
    read_.insert(name);
    problem(std::string(name) + " is required");
    return {};
  }
  return opt_one_of(name, allowed).value_or("");
}

std::optional<domain::Kobo> Fields::opt_money(const char* name) {
  const auto* v = get(name);
  if (!v) return std::nullopt;
  if (!v->is_number()) {
    problem(std::string(name) + " must be a number");
    return std::nullopt;
  }
  // None can mean absent or refused; only the noted problem tells them apart.
  auto k = domain::kobo_from_naira(v->get<double>());
  if (!k) problem(std::string(name) + " must be an amount in naira with at most 2 decimals");
  return k;
}

std::optional<domain::Quarters> Fields::opt_quantity(const char* name) {
  const auto* v = get(name);
  if (!v) return std::nullopt;
  if (!v->is_number()) {
    problem(std::string(name) + " must be a number");
    return std::nullopt;
  }
  // The result counts quarters, so 1.25 stands for five of them.
  auto q = domain::quarters_from_quantity(v->get<double>());
  if (!q) problem(std::string(name) + " must be a whole number of quarters (such as 1.25)");
  return q;
}

// The field is required, but an empty object passes. Bad entries are reported and left out while
// good ones are kept, so the map may be partial until done() has returned.
std::map<std::string, bool> Fields::grant_map(const char* name) {
  std::map<std::string, bool> out;
  const auto* v = get(name);
  if (!v) {
    problem(std::string(name) + " is required");
    return out;
  }
  if (!v->is_object()) {
    problem(std::string(name) + " must be an object of permission keys to true or false");
    return out;
  }
  for (const auto& [key, value] : v->items()) {
    if (!domain::is_grantable_key(key)) {
      problem(std::string(name) + "." + key + " is not a permission");
    } else if (!value.is_boolean()) {
      problem(std::string(name) + "." + key + " must be true or false");
    } else {
      out[key] = value.get<bool>();
    }
  }
  return out;
}

void Fields::done() {
  // Must run after the last reader, or a field not yet read would be reported as not accepted.
  for (const auto& [key, value] : object_.items()) {
    if (!read_.count(key)) problems_.push_back(key + " is not an accepted field");
  }
  if (!problems_.empty()) throw DomainError(ErrorKind::kInvalid, problems_);
}

bool is_iso_day(const std::string& s) {
  // The length test comes first, so the fixed positions below exist.
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  // Works because the loop has let only digits through: "07" gives 0 * 10 + 7 = 7.
  int m = (s[5] - '0') * 10 + (s[6] - '0');
  int d = (s[8] - '0') * 10 + (s[9] - '0');
  return m >= 1 && m <= 12 && d >= 1 && d <= 31;
}

}  // namespace mv::validation
