// The main window: the only code that touches GTK widgets and the web view.
#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "bridge.h"
#include "commands/commands.h"
#include "embedded_files.h"

namespace mercavolt {

struct WindowSetup {
  std::span<const EmbeddedFile> files;
  std::filesystem::path data_dir;  // website data: local storage must survive restarts
  std::filesystem::path cache_dir;
  std::filesystem::path download_dir;
  std::filesystem::path window_state_file;  // size and position between runs (window_state.h)
  std::string bridge_token;
  std::string api_base_url;    // the business service, handed to the page (service_address.h)
  bool automation = false;     // started by WebKitWebDriver
  bool startup_probe = false;  // debug logging on: report start-up milestones
};

// Builds the window and its web view, loads the interface and shows it.
// Closing the window (or the driver closing the view) quits the main loop.
// The bridge and the opener must outlive the window.
void open_main_window(const WindowSetup& setup, const Bridge& bridge, LinkOpener& opener);

// Closes the main window as its close button does (and so ends the main
// loop); ends the loop directly when the window is already gone.
void close_main_window();

}  // namespace mercavolt
