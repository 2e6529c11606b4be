// The main window's size, position and maximised state, kept between runs in
// a small key file under the user's config folder. Reading and checking are
// pure, so what counts as usable is tested without a display.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mercavolt {

// The key file's name inside $XDG_CONFIG_HOME/mercavolt/.
inline constexpr char kWindowStateFileName[] = "window-state.ini";

struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct WindowState {
  ScreenRect frame;  // the size of the unmaximised window and where it was
  bool maximized = false;
};

// The state the text describes; nullopt when it is unreadable, incomplete or
// gives a size smaller than the window can be used at or absurdly large.
std::optional<WindowState> parse_window_state(std::string_view text);

std::string format_window_state(const WindowState& state);

// Whether enough of the window (its top-left corner, where the title bar is)
// lies on one of the monitors to grab it and move it; a window saved on a
// monitor that has since been unplugged is not.
bool is_on_a_monitor(const ScreenRect& frame, const std::vector<ScreenRect>& monitors);

}  // namespace mercavolt
