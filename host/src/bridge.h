// The command bridge between the page and the host. It sees only JSON text:
// the window hands it the page's message and sends back whatever it answers,
// so dispatch and error mapping can be tested without a web view.
//
// Request (one JSON string per call, built by the injected page script):
//   {"token": "<per-run token>", "command": "secure_get", "args": {"key": "..."}}
// Reply (one JSON string; the page script resolves with `value` or rejects
// with the `error` text):
//   {"ok": true, "value": <JSON>}    or    {"ok": false, "error": "<text>"}
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "result.h"

namespace mercavolt {

using Json = nlohmann::json;
using CommandReply = std::function<void(Result<Json>)>;
// A command validates its arguments and calls `reply` exactly once, now or
// later from the main loop.
using Command = std::function<void(const Json& args, CommandReply reply)>;

class Bridge {
 public:
  // `token` is handed only to pages of the interface's own origin (inside the
  // injected script); a message without it did not come from the interface.
  explicit Bridge(std::string token);

  void add(std::string name, Command command);

  // Calls `send` exactly once with the reply text.
  void handle(std::string_view request, const std::function<void(std::string)>& send) const;

  static std::string encode(const Result<Json>& result);

 private:
  std::string token_;
  std::map<std::string, Command, std::less<>> commands_;
};

}  // namespace mercavolt
