// Which business service the interface talks to. Chosen once at start-up:
// the --api-url option, else "apiBaseUrl" in the user's config file, else the
// address the interface was built with. Pure (no GTK, no file access), so the
// rules are tested on their own; main.cc reads the file and fails start-up
// with the error's message.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "result.h"

namespace mercavolt {

inline constexpr char kApiUrlOption[] = "--api-url";
// The config file's name inside $XDG_CONFIG_HOME/mercavolt/.
inline constexpr char kConfigFileName[] = "config.json";

struct AddressSources {
  // The command line after GTK took its own options, without the program name.
  std::vector<std::string> args;
  // The config file's contents; nullopt when there is no such file.
  std::optional<std::string> config_text;
  // The config file's path, to name it in messages.
  std::string config_path;
  // The address the interface was built with (ui/.env).
  std::string built_in;
};

// The address to hand to the page, without trailing slashes. A config file
// is checked whole even when the option overrides its address, so a broken
// file is reported the first time, not when the option is dropped. The
// error message is one line naming where the bad value came from and what is
// wrong; it never repeats the value, which may carry a password.
Result<std::string> choose_service_address(const AddressSources& sources);

// One address: http or https, a host, no user name or password, no query or
// fragment, printable ASCII only (a host name outside ASCII is given in its
// xn-- form). Returns it without trailing slashes.
Result<std::string> check_service_address(std::string_view address);

}  // namespace mercavolt
