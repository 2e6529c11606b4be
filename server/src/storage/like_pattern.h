// A LIKE pattern that finds `text` anywhere in a value. `%`, `_` and `\` in
// the text stand for themselves: the query must say `ESCAPE '\'`.
#pragma once

#include <string>

namespace mv::storage {

inline std::string contains_pattern(const std::string& text) {
  std::string out = "%";
  for (char ch : text) {
    if (ch == '%' || ch == '_' || ch == '\\') out += '\\';
    out += ch;
  }
  return out + "%";
}

}  // namespace mv::storage
