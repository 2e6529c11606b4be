// Which addresses a frame of the window may show. Pure, testable without GTK.
#pragma once

#include <string_view>

namespace mercavolt {

// True for the interface's own origin, for blob: addresses it created (file
// downloads) and for the empty about: documents frames start with. Anything
// else would put foreign content where the bridge script runs; such links go
// to the desktop's handler through "plugin:shell|open" instead.
bool is_allowed_navigation(std::string_view uri);

// True when `uri` belongs to the interface's origin (mercavolt://app).
bool is_interface_uri(std::string_view uri);

}  // namespace mercavolt
