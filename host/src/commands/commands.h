// The four commands the interface may send. Each lives in its own file; each
// checks its arguments before touching the keychain or the desktop.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "../bridge.h"
#include "../result.h"
#include "../secret_store.h"

namespace mercavolt {

inline constexpr char kSecureGet[] = "secure_get";
inline constexpr char kSecureSet[] = "secure_set";
inline constexpr char kSecureDelete[] = "secure_delete";
inline constexpr char kShellOpen[] = "plugin:shell|open";

// Hands an address to whatever opens it: the desktop's default handler, or a
// record file when the host runs under test automation.
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // Calls `done` exactly once, on the main loop.
  virtual void open(const std::string& address, std::function<void(Status)> done) = 0;
};

Command secure_get_command(SecretStore& store);
Command secure_set_command(SecretStore& store);
Command secure_delete_command(SecretStore& store);
Command shell_open_command(LinkOpener& opener);

// Registers all four commands; the bridge refuses every other name.
void add_commands(Bridge& bridge, SecretStore& store, LinkOpener& opener);

// The addresses "plugin:shell|open" accepts: "mailto:", "tel:", "http://" or
// "https://", a word character right after the prefix, and at least one more
// character (not a line break) after that.
bool is_openable_address(std::string_view address);

// Reads a required string argument, or explains what is wrong with it.
Result<std::string> string_argument(const Json& args, const char* name);

}  // namespace mercavolt
