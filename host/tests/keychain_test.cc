// The keychain wrapper against a real gnome-keyring. Each suite expects the
// session that tests/e2e/lib/desktop-session.sh sets up for its mode (see
// CMakeLists.txt): KeychainUnlocked, KeychainLocked, KeychainAbsent.
#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "app_config.h"
#include "secret_store.h"

namespace mercavolt {
namespace {

using namespace std::chrono_literals;

template <typename T, typename Start>
T wait_for(Start start) {
  std::optional<T> out;
  start([&out](T result) { out.emplace(std::move(result)); });
  while (!out) {
    g_main_context_iteration(nullptr, TRUE);
  }
  return std::move(*out);
}

Result<std::optional<std::string>> get(SecretStore& store, const std::string& key) {
  return wait_for<Result<std::optional<std::string>>>(
      [&](auto done) { store.get(key, std::move(done)); });
}
Status set(SecretStore& store, const std::string& key, const std::string& value) {
  return wait_for<Status>([&](auto done) { store.set(key, value, std::move(done)); });
}
Status remove(SecretStore& store, const std::string& key) {
  return wait_for<Status>([&](auto done) { store.remove(key, std::move(done)); });
}

// What another program (here libsecret's own tool) finds under the service
// name and account: the entries must be where the desktop expects them.
std::optional<std::string> lookup_with_secret_tool(const std::string& account) {
  gchar* out = nullptr;
  gint status = 0;
  const gchar* argv[] = {"secret-tool", "lookup",        "service", kAppId,
                         "account",     account.c_str(), nullptr};
  if (!g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr,
                    nullptr, &out, nullptr, &status, nullptr) ||
      !g_spawn_check_wait_status(status, nullptr)) {
    g_free(out);
    return std::nullopt;
  }
  std::string value(out);
  g_free(out);
  return value;
}

TEST(KeychainUnlocked, ReadingAKeyNeverWrittenAnswersNothing) {
  LibsecretStore store(10s);
  auto got = get(store, "never-written");
  ASSERT_TRUE(got.ok()) << got.error().message;
  EXPECT_FALSE(got.value().has_value());
}

TEST(KeychainUnlocked, KeepsValuesExactlyUnderTheServiceAndAccount) {
  LibsecretStore store(10s);
  const std::string values[] = {
      "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiI0MiJ9.c2ln",
      R"({"_id":"u1","name":"Adaeze Okafor","role":"BUSINESS_OWNER","shop":"Ọjà ₦"})",
      "",
      std::string("with\0nul", 8),
      std::string(16384, 'x'),
  };
  for (const std::string& value : values) {
    ASSERT_TRUE(set(store, "user_json", value).ok());
    auto got = get(store, "user_json");
    ASSERT_TRUE(got.ok()) << got.error().message;
    ASSERT_TRUE(got.value().has_value());
    EXPECT_EQ(*got.value(), value);
  }
  ASSERT_TRUE(set(store, "access_token", "tok-1").ok());
  EXPECT_EQ(lookup_with_secret_tool("access_token"), "tok-1");
}

TEST(KeychainUnlocked, ASecondWriteReplacesTheFirst) {
  LibsecretStore store(10s);
  ASSERT_TRUE(set(store, "refresh_token", "first").ok());
  ASSERT_TRUE(set(store, "refresh_token", "second").ok());
  EXPECT_EQ(get(store, "refresh_token").value(), "second");
}

TEST(KeychainUnlocked, DeletesOneKeyAndToleratesAbsentOnes) {
  LibsecretStore store(10s);
  ASSERT_TRUE(set(store, "k-delete", "v").ok());
  ASSERT_TRUE(set(store, "k-keep", "w").ok());
  EXPECT_TRUE(remove(store, "k-delete").ok());
  EXPECT_FALSE(get(store, "k-delete").value().has_value());
  EXPECT_EQ(get(store, "k-keep").value(), "w");
  EXPECT_TRUE(remove(store, "k-delete").ok());  // already gone
  EXPECT_TRUE(remove(store, "never-written").ok());
}

TEST(KeychainUnlocked, ServesOverlappingCalls) {
  LibsecretStore store(10s);
  ASSERT_TRUE(set(store, "a", "1").ok());
  ASSERT_TRUE(set(store, "b", "2").ok());
  int answered = 0;
  std::string a, b;
  store.get("a", [&](auto r) {
    a = r.value().value_or("?");
    ++answered;
  });
  store.get("b", [&](auto r) {
    b = r.value().value_or("?");
    ++answered;
  });
  while (answered < 2) {
    g_main_context_iteration(nullptr, TRUE);
  }
  EXPECT_EQ(a, "1");
  EXPECT_EQ(b, "2");
}

// No one answers the unlock prompt: the call must give up at the time-out
// instead of hanging, and the store must keep working afterwards.
TEST(KeychainLocked, AWriteNobodyCanUnlockTimesOutWithAnError) {
  LibsecretStore store(1500ms);
  Status stored = set(store, "access_token", "t");
  ASSERT_FALSE(stored.ok());
  EXPECT_EQ(stored.error().code, ErrorCode::kUnavailable);
  EXPECT_NE(stored.error().message.find("did not answer in time"), std::string::npos)
      << stored.error().message;

  Status again = set(store, "access_token", "t");
  EXPECT_FALSE(again.ok());
}

// Without a Secret Service every call fails at once with the bus's error
// (the generous time-out shows the failure was not a time-out).
TEST(KeychainAbsent, EveryCallFailsWithTheServicesErrorText) {
  LibsecretStore store(100s);
  auto got = get(store, "access_token");
  Status stored = set(store, "access_token", "t");
  Status removed = remove(store, "access_token");
  for (const Error& e : {got.error(), stored.error(), removed.error()}) {
    EXPECT_EQ(e.code, ErrorCode::kUnavailable);
    EXPECT_NE(e.message.find("org.freedesktop.secrets"), std::string::npos) << e.message;
  }
}

}  // namespace
}  // namespace mercavolt
