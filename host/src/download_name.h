// Where a download from the page lands. Pure, testable without GTK.
#pragma once

#include <filesystem>
#include <string_view>

namespace mercavolt {

// A file name built from the page's suggestion that cannot leave the download
// folder or hide itself: the last path component only, without control
// characters or leading dots, at most 200 bytes; "download" when nothing is left.
std::filesystem::path safe_download_name(std::string_view suggested);

// `dir / name`, or "name (1).ext", "name (2).ext"... when that file already
// exists, so a download never replaces an earlier one.
std::filesystem::path unique_destination(const std::filesystem::path& dir,
                                         const std::filesystem::path& name);

}  // namespace mercavolt
