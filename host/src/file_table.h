// Request path → file of the embedded table. Pure: no GTK, no WebKit, so the
// lookup and fallback order can be tested on their own.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "embedded_files.h"
#include "result.h"

namespace mercavolt {

struct Lookup {
  const EmbeddedFile* file = nullptr;  // null: not even index.html exists
  bool fell_back = false;              // the path named no file; index.html stands in
};

// Strips one leading "/" (empty means index.html), then tries the path, the
// path + ".html", the path + "/index.html", and finally "/index.html", so that
// every in-page address shows the interface document.
Lookup find_file(std::span<const EmbeddedFile> table, std::string_view request_path);

// Content type by extension; unknown extensions are served as octet streams.
std::string_view content_type_for(std::string_view path);

Result<std::string> decompress(const EmbeddedFile& file);

}  // namespace mercavolt
