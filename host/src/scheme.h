// The private scheme that serves the embedded interface to the web view.
#pragma once

#include <webkit2/webkit2.h>

#include <span>

#include "embedded_files.h"

namespace mercavolt {

// Registers mercavolt:// on `context`, answering from `files` (which must
// outlive the context). The scheme is marked secure, so the page is a secure
// context, and CORS-enabled, so it can call the local service over loopback
// HTTP with its own origin in the Origin header.
void install_scheme(WebKitWebContext* context, std::span<const EmbeddedFile> files);

}  // namespace mercavolt
