// How a business's brand colours are kept in one text column by every storage
// engine: comma-separated, in order.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace mv::storage {

inline std::string join_colors(const std::vector<std::string>& colors) {
  std::string out;
  for (const auto& c : colors) {
    if (!out.empty()) out += ',';
    out += c;
  }
  return out;
}

inline std::vector<std::string> split_colors(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    if (!item.empty()) out.push_back(item);
  }
  return out;
}

}  // namespace mv::storage
