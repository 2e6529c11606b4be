/*
 * Opens an address through the desktop or writes it to a record file. The desktop opener reports
 * later, from on_launched, while the recording one calls done before open returns, so callers must
 * cope with both.
 */
#include "link_opener.h"

#include <fstream>
#include <memory>
#include <utility>

namespace mercavolt {
namespace {

// Carries the callback through GLib's untyped data pointer; on_launched takes ownership and frees
// it.
struct Launch {
  std::function<void(Status)> done;
};

void on_launched(GObject*, GAsyncResult* res, gpointer data) {
  std::unique_ptr<Launch> launch(static_cast<Launch*>(data));
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri_finish(res, &error)) {
    launch->done(ok_status());
    return;
  }
  // Copies the message before g_error_free releases it.
  Error e{ErrorCode::kFailed, error->message};
  g_warning("could not open a link: %s (is a default handler set for its kind?)", error->message);
  g_error_free(error);
  launch->done(std::move(e));
}

}  // namespace

DesktopLinkOpener::DesktopLinkOpener(GAppLaunchContext* launch_context)
    : launch_context_(launch_context != nullptr ? G_APP_LAUNCH_CONTEXT(g_object_ref(launch_context))
                                                : nullptr) {}

DesktopLinkOpener::~DesktopLinkOpener() {
  if (launch_context_ != nullptr) {
    g_object_unref(launch_context_);
  }
}

void DesktopLinkOpener::open(const std::string& address, std::function<void(Status)> done) {
  g_app_info_launch_default_for_uri_async(address.c_str(), launch_context_, nullptr, on_launched,
                                          new Launch{std::move(done)});
}

RecordingLinkOpener::RecordingLinkOpener(std::filesystem::path record_file)
    : record_file_(std::move(record_file)) {}

void RecordingLinkOpener::open(const std::string& address, std::function<void(Status)> done) {
  std::ofstream out(record_file_, std::ios::app);
  // dump() escapes line breaks inside the address, so each record stays on one line.
  out << Json(address).dump() << '\n';
  // Flushing first lets the check below see a failed write, such as on a full disk; a file that
  // could not be opened shows up there too.
  out.flush();
  if (!out) {
    done(Error{ErrorCode::kFailed, "cannot record the opened link in " + record_file_.string()});
    return;
  }
  done(ok_status());
}

}  // namespace mercavolt
