// What the window comes back as: the saved file is read back exactly, and a
// file that is damaged, hand-edited out of range or points off every monitor
// is not used.
#include "window_state.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mercavolt {
namespace {

TEST(WindowStateFile, ReadsBackWhatWasWritten) {
  for (const WindowState& state : {WindowState{ScreenRect{40, 30, 1024, 700}, false},
                                   WindowState{ScreenRect{-1200, 0, 800, 600}, true}}) {
    const std::optional<WindowState> read = parse_window_state(format_window_state(state));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->frame.x, state.frame.x);
    EXPECT_EQ(read->frame.y, state.frame.y);
    EXPECT_EQ(read->frame.width, state.frame.width);
    EXPECT_EQ(read->frame.height, state.frame.height);
    EXPECT_EQ(read->maximized, state.maximized);
  }
}

struct UnusableCase {
  const char* name;
  const char* text;
};

class UnusableWindowState : public ::testing::TestWithParam<UnusableCase> {};

TEST_P(UnusableWindowState, IsIgnored) {
  EXPECT_FALSE(parse_window_state(GetParam().text).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableWindowState,
    ::testing::Values(
        UnusableCase{"Empty", ""}, UnusableCase{"NotAKeyFile", "\x01\x02 garbage"},
        UnusableCase{"NoHeight", "[Window]\nx=0\ny=0\nwidth=800\nmaximized=false\n"},
        UnusableCase{"NoMaximized", "[Window]\nx=0\ny=0\nwidth=800\nheight=600\n"},
        UnusableCase{"WordForWidth",
                     "[Window]\nx=0\ny=0\nwidth=wide\nheight=600\nmaximized=false\n"},
        UnusableCase{"TooSmall", "[Window]\nx=0\ny=0\nwidth=20\nheight=600\nmaximized=false\n"},
        UnusableCase{"TooLarge", "[Window]\nx=0\ny=0\nwidth=800\nheight=99999\nmaximized=false\n"},
        UnusableCase{"FarAway",
                     "[Window]\nx=900000\ny=0\nwidth=800\nheight=600\nmaximized=false\n"},
        UnusableCase{"OtherGroup", "[Other]\nx=0\ny=0\nwidth=800\nheight=600\nmaximized=false\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct PlacementCase {
  const char* name;
  ScreenRect frame;
  bool reachable;
};

class WindowPlacement : public ::testing::TestWithParam<PlacementCase> {};

// A laptop screen with a second monitor to its right.
const std::vector<ScreenRect> kMonitors{{0, 0, 1366, 768}, {1366, 0, 1920, 1080}};

TEST_P(WindowPlacement, NeedsItsCornerOnAMonitor) {
  EXPECT_EQ(is_on_a_monitor(GetParam().frame, kMonitors), GetParam().reachable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowPlacement,
    ::testing::Values(PlacementCase{"OnTheLaptop", {100, 50, 800, 600}, true},
                      PlacementCase{"OnTheSecondMonitor", {2000, 300, 800, 600}, true},
                      PlacementCase{"HangingOffTheRightEdge", {3200, 100, 800, 600}, true},
                      PlacementCase{"OnAnUnpluggedThirdMonitor", {3400, 0, 800, 600}, false},
                      PlacementCase{"BelowTheLaptop", {100, 760, 800, 600}, false},
                      PlacementCase{"TitleBarAboveTheScreen", {100, -300, 800, 600}, false},
                      PlacementCase{"LeftOfEverything", {-900, 0, 800, 600}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowPlacementWithoutMonitors, IsNeverReachable) {
  EXPECT_FALSE(is_on_a_monitor(ScreenRect{0, 0, 800, 600}, {}));
}

}  // namespace
}  // namespace mercavolt
