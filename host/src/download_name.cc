/*
 * Turns a suggested name into a plain file name, then finds a free path for it in the download
 * folder.
 */
#include "download_name.h"

#include <string>

namespace mercavolt {

std::filesystem::path safe_download_name(std::string_view suggested) {
  // Both separators count, so "..\a\b.pdf" becomes "b.pdf"; a trailing slash leaves nothing and
  // ends as "download".
  if (const auto slash = suggested.find_last_of("/\\"); slash != std::string_view::npos) {
    suggested.remove_prefix(slash + 1);
  }
  std::string name;
  for (char c : suggested) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and be dropped as control
    // characters.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7f) {
      name += c;
    }
  }
  const auto first = name.find_first_not_of(". ");
  name = first == std::string::npos ? std::string() : name.substr(first);
  while (!name.empty() && name.back() == ' ') {
    name.pop_back();
  }
  constexpr std::size_t kMaxBytes = 200;
  if (name.size() > kMaxBytes) {
    // name[cut] is the first byte dropped. If a two-byte character sits at 199 and 200, cut moves
    // to 199 and the whole character goes.
    std::size_t cut = kMaxBytes;
    // Do not split a UTF-8 sequence: back up over continuation bytes.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
      --cut;
    }
    name.resize(cut);
  }
  return name.empty() ? std::filesystem::path("download") : std::filesystem::path(name);
}

std::filesystem::path unique_destination(const std::filesystem::path& dir,
                                         const std::filesystem::path& name) {
  std::filesystem::path candidate = dir / name;
  std::error_code ec;
  const std::string stem = name.stem().string();
  const std::string ext = name.extension().string();
  // With ec, a failed check yields false instead of throwing, which ends the loop with the current
  // candidate.
  for (int n = 1; std::filesystem::exists(candidate, ec); ++n) {
    std::string numbered = stem;
    numbered.append(" (").append(std::to_string(n)).append(")").append(ext);
    candidate = dir / numbered;
  }
  return candidate;
}

}  // namespace mercavolt
