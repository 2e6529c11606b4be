#include "navigation.h"

#include <gtest/gtest.h>

namespace mercavolt {
namespace {

TEST(Navigation, StaysOnTheInterfaceOrigin) {
  const std::pair<const char*, bool> cases[] = {
      {"mercavolt://app/index.html", true},
      {"mercavolt://app/", true},
      {"mercavolt://app", true},
      {"mercavolt://app/customers?id=4#top", true},
      {"blob:mercavolt://app/5f0c6a8e-1", true},  // a file the interface saves
      {"about:blank", true},
      {"about:srcdoc", true},
      {"mercavolt://app.example.com/", false},
      {"mercavolt://other/index.html", false},
      {"mercavolt://app@evil/", false},
      {"https://mercavolt.ng/", false},
      {"http://127.0.0.1:8742/api/v1/", false},
      {"blob:https://evil.example/1", false},
      {"data:text/html,<script>1</script>", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
  };
  for (const auto& [uri, allowed] : cases) {
    EXPECT_EQ(is_allowed_navigation(uri), allowed) << uri;
  }
}

}  // namespace
}  // namespace mercavolt
