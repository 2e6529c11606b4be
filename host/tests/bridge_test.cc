// The bridge as the page sees it: JSON text in, JSON text out. The keychain
// and the desktop stand behind small in-memory stand-ins here; the real ones
// are exercised by keychain_test.cc and the end-to-end scenarios.
#include "bridge.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "commands/commands.h"

namespace mercavolt {
namespace {

constexpr char kToken[] = "0123456789abcdef";

// Keeps secrets in a map and notes each request in `calls` when it is made, even if the operation
// itself is deferred. Tests can therefore tell a request that was refused before reaching the
// store from one that reached it and failed.
class MemoryStore : public SecretStore {
 public:
  void get(const std::string& key, GetDone done) override {
    calls.push_back("get " + key);
    // The key and callback are captured by value because a deferred operation runs after get has
    // returned, when the caller's references may be gone.
    run([this, key, done] {
      if (failure) {
        return done(Error{ErrorCode::kUnavailable, *failure});
      }
      const auto it = entries.find(key);
      // An absent key is an empty optional, not an error; the page sees it as a null value.
      done(it == entries.end() ? std::optional<std::string>() : it->second);
    });
  }
  void set(const std::string& key, const std::string& value, Done done) override {
    calls.push_back("set " + key);
    run([this, key, value, done] {
      if (failure) {
        return done(Error{ErrorCode::kUnavailable, *failure});
      }
      entries[key] = value;
      done(ok_status());
    });
  }
  void remove(const std::string& key, Done done) override {
    calls.push_back("remove " + key);
    run([this, key, done] {
      if (failure) {
        return done(Error{ErrorCode::kUnavailable, *failure});
      }
      // Erasing a key that is not in the map does nothing, so deleting an absent secret still
      // succeeds.
      entries.erase(key);
      done(ok_status());
    });
  }

  // With `deferred`, operations wait in `pending` until the test finishes them,
  // as the real keychain answers later from the main loop.
  void run(std::function<void()> op) { deferred ? pending.push_back(std::move(op)) : op(); }

  std::map<std::string, std::string> entries;
  std::vector<std::string> calls;
  // While set, operations answer kUnavailable with this text and leave `entries` alone. It is read
  // when the operation runs, not when it is requested.
  std::optional<std::string> failure;
  bool deferred = false;
  std::deque<std::function<void()>> pending;
};

// Stands in for the desktop and answers before open returns. The address is recorded ahead of the
// outcome, so `opened` lists failed attempts too.
class RecordingOpener : public LinkOpener {
 public:
  void open(const std::string& address, std::function<void(Status)> done) override {
    opened.push_back(address);
    failure ? done(Error{ErrorCode::kFailed, *failure}) : done(ok_status());
  }
  std::vector<std::string> opened;
  std::optional<std::string> failure;
};

// Joins a bridge to the in-memory store and opener through the command table. The bridge is
// declared last and so is destroyed first, before the two objects its commands work on.
class BridgeTest : public ::testing::Test {
 protected:
  BridgeTest() : bridge_(kToken) { add_commands(bridge_, store_, opener_, DrawerSetup{}); }

  // Sends one request and returns the reply, which must come exactly once.
  Json call(const std::string& request) {
    // Replies are collected in a list so that a missing or repeated one is noticed. The count is
    // checked as soon as handle returns, so this helper suits only a store that is not deferred.
    std::vector<std::string> replies;
    bridge_.handle(request, [&replies](std::string r) { replies.push_back(std::move(r)); });
    EXPECT_EQ(replies.size(), 1u) << request;
    // EXPECT_EQ does not stop the test, so the empty case needs its own result: front() on an
    // empty vector is undefined.
    return replies.empty() ? Json() : Json::parse(replies.front());
  }
  // Sends the right token, so an error seen through this helper comes from a later step: the
  // command lookup, the arguments or the command itself.
  Json invoke(const std::string& command, const Json& args) {
    return call(Json{{"token", kToken}, {"command", command}, {"args", args}}.dump());
  }

  static Json ok(const Json& value) { return Json{{"ok", true}, {"value", value}}; }
  static Json error(const std::string& text) { return Json{{"ok", false}, {"error", text}}; }

  MemoryStore store_;
  RecordingOpener opener_;
  Bridge bridge_;
};

TEST_F(BridgeTest, RefusesMessagesThatDidNotComeFromTheInterface) {
  // The token is judged before the command: a valid secure_get with a missing, wrong or numeric
  // token gets the refusal text. The last case carries the right token and so gets as far as the
  // missing command name.
  const std::pair<std::string, std::string> cases[] = {
      {"not json", "malformed bridge message"},
      {"[1,2]", "malformed bridge message"},
      {R"({"command":"secure_get","args":{"key":"access_token"}})",
       "bridge message refused: it did not come from the interface"},
      {R"({"token":"guess","command":"secure_get","args":{"key":"access_token"}})",
       "bridge message refused: it did not come from the interface"},
      {R"({"token":0,"command":"secure_get","args":{"key":"access_token"}})",
       "bridge message refused: it did not come from the interface"},
      {std::string(R"({"token":")") + kToken + R"(","args":{}})",
       "malformed bridge message: no command name"},
  };
  for (const auto& [request, text] : cases) {
    EXPECT_EQ(call(request), error(text)) << request;
  }
  EXPECT_TRUE(store_.calls.empty());
}

TEST_F(BridgeTest, RejectsCommandsOutsideTheTable) {
  // Names must match exactly, including case. An empty name is still a name, so it is reported as
  // unknown and not as malformed.
  for (const char* name : {"secure_list", "plugin:shell|execute", "SECURE_GET", ""}) {
    EXPECT_EQ(invoke(name, Json::object()), error(std::string("unknown command \"") + name + "\""));
  }
  EXPECT_TRUE(store_.calls.empty());
  EXPECT_TRUE(opener_.opened.empty());
}

TEST_F(BridgeTest, ExplainsMissingAndMistypedArguments) {
  struct Case {
    const char* command;
    Json args;
    const char* text;
  };
  // A null argument counts as missing, while other wrong types get their own message. The explicit
  // length 3 keeps the NUL inside the key; without it the string would end after "a".
  const Case cases[] = {
      {kSecureGet, Json::object(), "missing argument \"key\""},
      {kSecureGet, {{"key", nullptr}}, "missing argument \"key\""},
      {kSecureGet, {{"key", 7}}, "argument \"key\" must be a string"},
      {kSecureGet, {{"key", std::string("a\0b", 3)}}, "argument \"key\" must not contain NUL"},
      {kSecureSet, {{"key", "access_token"}}, "missing argument \"value\""},
      {kSecureSet,
       {{"key", "access_token"}, {"value", Json::object()}},
       "argument \"value\" must be a string"},
      {kSecureSet, {{"value", "v"}}, "missing argument \"key\""},
      {kSecureDelete, {{"key", true}}, "argument \"key\" must be a string"},
      {kShellOpen, Json::object(), "missing argument \"path\""},
      {kShellOpen, {{"path", 1}}, "argument \"path\" must be a string"},
      {kSecureGet, Json::array({"access_token"}), "command arguments must be an object"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(invoke(c.command, c.args), error(c.text)) << c.command << " " << c.args;
  }
  // Argument errors are found before the store or the desktop is called, so a bad request has no
  // side effects.
  EXPECT_TRUE(store_.calls.empty());
  EXPECT_TRUE(opener_.opened.empty());
}

TEST_F(BridgeTest, OmittedArgumentsCountAsAnEmptyObject) {
  EXPECT_EQ(call(std::string(R"({"token":")") + kToken + R"(","command":"secure_get"})"),
            error("missing argument \"key\""));
}

TEST_F(BridgeTest, StoresReadsReplacesAndDeletesSecrets) {
  // Reading an absent key succeeds with null, which is how the page tells "not stored" from a
  // failure.
  EXPECT_EQ(invoke(kSecureGet, {{"key", "refresh_token"}}), ok(nullptr));
  EXPECT_EQ(invoke(kSecureDelete, {{"key", "refresh_token"}}), ok(nullptr));  // absent: fine

  EXPECT_EQ(invoke(kSecureSet, {{"key", "user_json"}, {"value", "{\"a\":1}"}}), ok(nullptr));
  EXPECT_EQ(invoke(kSecureSet, {{"key", "user_json"}, {"value", "{\"b\":2}"}}), ok(nullptr));
  EXPECT_EQ(invoke(kSecureGet, {{"key", "user_json"}}), ok("{\"b\":2}"));

  // An empty string must come back as "" and not as null, or a stored empty value would look like
  // an absent one.
  EXPECT_EQ(invoke(kSecureSet, {{"key", "access_token"}, {"value", ""}}), ok(nullptr));
  EXPECT_EQ(invoke(kSecureGet, {{"key", "access_token"}}), ok(""));  // empty is a value

  EXPECT_EQ(invoke(kSecureDelete, {{"key", "user_json"}}), ok(nullptr));
  EXPECT_EQ(invoke(kSecureGet, {{"key", "user_json"}}), ok(nullptr));
  // Deleting user_json must leave the other key untouched.
  EXPECT_EQ(invoke(kSecureGet, {{"key", "access_token"}}), ok(""));
}

TEST_F(BridgeTest, PassesTheKeychainErrorTextThrough) {
  store_.failure = "The name org.freedesktop.secrets was not provided by any .service files";
  EXPECT_EQ(invoke(kSecureGet, {{"key", "access_token"}}), error(*store_.failure));
  EXPECT_EQ(invoke(kSecureSet, {{"key", "access_token"}, {"value", "t"}}), error(*store_.failure));
  EXPECT_EQ(invoke(kSecureDelete, {{"key", "access_token"}}), error(*store_.failure));
}

TEST_F(BridgeTest, RepliesReachTheirOwnCallersInWhateverOrderTheyFinish) {
  store_.entries = {{"access_token", "A"}, {"refresh_token", "R"}, {"user_json", "U"}};
  // Set before the requests are sent, so that the three reads queue up in `pending` instead of
  // answering at once.
  store_.deferred = true;
  std::map<std::string, Json> replies;
  for (const char* key : {"access_token", "refresh_token", "user_json"}) {
    bridge_.handle(
        Json{{"token", kToken}, {"command", kSecureGet}, {"args", {{"key", key}}}}.dump(),
        [&replies, key](const std::string& r) { replies[key] = Json::parse(r); });
  }
  EXPECT_TRUE(replies.empty());
  while (!store_.pending.empty()) {  // finish the last-started first
    // The operation is taken off the queue before it runs, so the queue is already consistent if
    // running it were to add another.
    auto op = std::move(store_.pending.back());
    store_.pending.pop_back();
    op();
  }
  // The reads finished as user_json, refresh_token, access_token, the reverse of their start, yet
  // each value must sit under the key its own callback captured.
  EXPECT_EQ(replies["access_token"], ok("A"));
  EXPECT_EQ(replies["refresh_token"], ok("R"));
  EXPECT_EQ(replies["user_json"], ok("U"));
}

TEST_F(BridgeTest, OpensOnlyAddressesThatPassTheCheck) {
  EXPECT_EQ(invoke(kShellOpen, {{"path", "https://"}})["ok"], false);
  EXPECT_EQ(invoke(kShellOpen, {{"path", "ftp://files.example.com/a"}})["ok"], false);
  EXPECT_TRUE(opener_.opened.empty());

  EXPECT_EQ(invoke(kShellOpen, {{"path", "mailto:ab"}}), ok(nullptr));
  EXPECT_EQ(invoke(kShellOpen, {{"path", "https://mercavolt.ng/help"}}), ok(nullptr));
  EXPECT_EQ(opener_.opened, (std::vector<std::string>{"mailto:ab", "https://mercavolt.ng/help"}));
}

TEST_F(BridgeTest, NeverLetsThePageChooseTheProgram) {
  // The address alone would be opened, so the refusal here is caused by the extra "with" argument.
  EXPECT_EQ(invoke(kShellOpen, {{"path", "https://mercavolt.ng"}, {"with", "/bin/sh"}}),
            error("opening with a named program is not allowed"));
  EXPECT_TRUE(opener_.opened.empty());
}

TEST_F(BridgeTest, ReportsTheDesktopsFailureToOpen) {
  opener_.failure = "Operation not supported";
  EXPECT_EQ(invoke(kShellOpen, {{"path", "https://mercavolt.ng"}}),
            error("Operation not supported"));
}

TEST(BridgeEncode, SurvivesValuesThatAreNotUtf8) {
  // The literal is split because a hex escape takes as many hex digits as follow: joined up, the
  // "e" of "en" would become part of the \xFE escape.
  const std::string reply =
      Bridge::encode(Json(std::string("tok\xFF\xFE"
                                      "en")));
  const Json parsed = Json::parse(reply);
  EXPECT_EQ(parsed["ok"], true);
  // What the invalid bytes turn into is left open; the reply only has to stay parseable and keep
  // its string type.
  EXPECT_TRUE(parsed["value"].is_string());
}

}  // namespace
}  // namespace mercavolt
