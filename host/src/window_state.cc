/*
 * Turns the window's state into key-file text and back, and judges whether a saved position can
 * still be reached. Both directions share the group and key names, so text from
 * format_window_state reads back through parse_window_state while the values stay within the
 * parser's limits. The functions work on text and rectangles handed in, so they need no file
 * access and no display.
 */
#include "window_state.h"

#include <glib.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace mercavolt {
namespace {

constexpr char kGroup[] = "Window";
// Below this the interface cannot be used; above it the file was not written
// by this program.
constexpr int kMinSize = 320;
constexpr int kMaxSize = 16384;
// How much of the window's top-left corner must be on a monitor.
constexpr int kGrabSize = 64;

struct KeyFileDeleter {
  void operator()(GKeyFile* file) const { g_key_file_free(file); }
};

std::optional<int> read_int(GKeyFile* file, const char* key) {
  // GLib returns 0 on failure, and 0 is a legal x or y, so the error is what tells a missing or
  // malformed number from a real one.
  GError* error = nullptr;
  const int value = g_key_file_get_integer(file, kGroup, key, &error);
  if (error != nullptr) {
    g_error_free(error);
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<WindowState> parse_window_state(std::string_view text) {
  std::unique_ptr<GKeyFile, KeyFileDeleter> file(g_key_file_new());
  if (!g_key_file_load_from_data(file.get(), text.data(), text.size(), G_KEY_FILE_NONE, nullptr)) {
    return std::nullopt;
  }
  const auto x = read_int(file.get(), "x");
  const auto y = read_int(file.get(), "y");
  const auto width = read_int(file.get(), "width");
  const auto height = read_int(file.get(), "height");
  if (!x || !y || !width || !height) {
    return std::nullopt;
  }
  const auto usable = [](int size) { return size >= kMinSize && size <= kMaxSize; };
  // One bad value rejects the whole state: a width of 319 is refused, while x = -1920 passes,
  // since a monitor may lie left of the origin.
  if (!usable(*width) || !usable(*height) || std::abs(*x) > kMaxSize || std::abs(*y) > kMaxSize) {
    return std::nullopt;
  }
  GError* error = nullptr;
  const gboolean maximized = g_key_file_get_boolean(file.get(), kGroup, "maximized", &error);
  if (error != nullptr) {
    g_error_free(error);
    return std::nullopt;
  }
  return WindowState{ScreenRect{*x, *y, *width, *height}, maximized != FALSE};
}

std::string format_window_state(const WindowState& state) {
  std::unique_ptr<GKeyFile, KeyFileDeleter> file(g_key_file_new());
  g_key_file_set_integer(file.get(), kGroup, "x", state.frame.x);
  g_key_file_set_integer(file.get(), kGroup, "y", state.frame.y);
  g_key_file_set_integer(file.get(), kGroup, "width", state.frame.width);
  g_key_file_set_integer(file.get(), kGroup, "height", state.frame.height);
  g_key_file_set_boolean(file.get(), kGroup, "maximized", state.maximized ? TRUE : FALSE);
  gchar* data = g_key_file_to_data(file.get(), nullptr, nullptr);
  std::string text(data);
  g_free(data);
  return text;
}

bool is_on_a_monitor(const ScreenRect& frame, const std::vector<ScreenRect>& monitors) {
  const int grab_w = std::min(frame.width, kGrabSize);
  const int grab_h = std::min(frame.height, kGrabSize);
  return std::any_of(monitors.begin(), monitors.end(), [&](const ScreenRect& m) {
    const int left = std::max(frame.x, m.x);
    const int top = std::max(frame.y, m.y);
    const int right = std::min(frame.x + grab_w, m.x + m.width);
    const int bottom = std::min(frame.y + grab_h, m.y + m.height);
    // The corner must fit on a single monitor. On one spanning 0 to 1920, a window at x = 1856
    // keeps 64 pixels and passes; at 1857 it keeps 63 and fails. An empty list gives false.
    return right - left >= grab_w && bottom - top >= grab_h;
  });
}

}  // namespace mercavolt
