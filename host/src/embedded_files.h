// The interface files carried inside the executable. The table is generated at
// build time from dist/ (see host/tools/embed_files.cc) and never edited by hand.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace mercavolt {

struct EmbeddedFile {
  std::string_view path;      // absolute inside the scheme, e.g. "/assets/index-abc.js"
  const unsigned char* data;  // Brotli stream
  std::size_t compressed_size;
  std::size_t size;  // after decompression
};

// Sorted by path.
std::span<const EmbeddedFile> embedded_files();

}  // namespace mercavolt
