// Where "plugin:shell|open" sends an address.
#pragma once

#include <gio/gio.h>

#include <filesystem>
#include <string>

#include "commands/commands.h"

namespace mercavolt {

// The desktop's default handler for the address's kind (browser, mail client,
// dialler). Its failure ("Operation not supported" when nothing handles the
// kind) becomes the command's error.
class DesktopLinkOpener final : public LinkOpener {
 public:
  // `launch_context` may be null; when given it lets the desktop raise the
  // handler's window (startup notification). A reference is kept.
  explicit DesktopLinkOpener(GAppLaunchContext* launch_context);
  ~DesktopLinkOpener() override;
  DesktopLinkOpener(const DesktopLinkOpener&) = delete;
  DesktopLinkOpener& operator=(const DesktopLinkOpener&) = delete;

  void open(const std::string& address, std::function<void(Status)> done) override;

 private:
  GAppLaunchContext* launch_context_;
};

// Used only when the host is driven by WebKitWebDriver: appends each address
// as one JSON string per line to `record_file` instead of starting another
// program, so end-to-end tests can see what would have been opened.
class RecordingLinkOpener final : public LinkOpener {
 public:
  explicit RecordingLinkOpener(std::filesystem::path record_file);
  void open(const std::string& address, std::function<void(Status)> done) override;

 private:
  std::filesystem::path record_file_;
};

}  // namespace mercavolt
