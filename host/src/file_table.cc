/*
 * Resolves a request path to an embedded file, names its content type and unpacks its Brotli data.
 * find_file returns a pointer into the caller's table, so the table must outlive the Lookup. The
 * three functions share no state; decompress takes the entry that a lookup found.
 */
#include "file_table.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <utility>

namespace mercavolt {
namespace {

const EmbeddedFile* exact(std::span<const EmbeddedFile> table, std::string_view path) {
  auto it = std::find_if(table.begin(), table.end(),
                         [path](const EmbeddedFile& f) { return f.path == path; });
  return it == table.end() ? nullptr : &*it;
}

bool ends_with_ci(std::string_view s, std::string_view suffix) {
  // Without this check the backward comparison below would run past the start of a shorter s.
  if (s.size() < suffix.size()) {
    return false;
  }
  return std::equal(suffix.rbegin(), suffix.rend(), s.rbegin(), [](char a, char b) {
    auto lower = [](char c) {
      return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return lower(a) == lower(b);
  });
}

}  // namespace

Lookup find_file(std::span<const EmbeddedFile> table, std::string_view request_path) {
  std::string_view rel = request_path;
  if (!rel.empty() && rel.front() == '/') {
    rel.remove_prefix(1);
  }
  if (rel.empty()) {
    rel = "index.html";
  }
  const std::string base = "/" + std::string(rel);
  // "/about" tries "/about", "/about.html" and "/about/index.html", in that order. An empty path
  // or "/" has become "index.html" and matches at the first try, so it does not count as a
  // fallback.
  for (const std::string& candidate : {base, base + ".html", base + "/index.html"}) {
    if (const EmbeddedFile* f = exact(table, candidate)) {
      return {f, false};
    }
  }
  // fell_back is true here even when index.html is missing too, so callers must still check file
  // for null.
  return {exact(table, "/index.html"), true};
}

std::string_view content_type_for(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kTypes{{
      {".html", "text/html"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".css", "text/css"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".txt", "text/plain"},
  }};
  // Each extension starts with its dot, so "x.mjs" does not match ".js" and the order of the
  // entries does not matter.
  for (const auto& [ext, type] : kTypes) {
    if (ends_with_ci(path, ext)) {
      return type;
    }
  }
  return "application/octet-stream";
}

Result<std::string> decompress(const EmbeddedFile& file) {
  std::string out(file.size, '\0');
  // Goes in as the buffer's capacity and comes back as the number of bytes written.
  size_t out_size = out.size();
  const BrotliDecoderResult r = BrotliDecoderDecompress(file.compressed_size, file.data, &out_size,
                                                        reinterpret_cast<uint8_t*>(out.data()));
  // Output longer than the recorded size fails in the decoder; shorter output succeeds there and
  // is caught by the size comparison.
  if (r != BROTLI_DECODER_RESULT_SUCCESS || out_size != file.size) {
    return Error{ErrorCode::kFailed, "embedded file " + std::string(file.path) + " is corrupt"};
  }
  return out;
}

}  // namespace mercavolt
