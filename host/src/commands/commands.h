// The five commands the interface may send. Each lives in its own file; each
// checks its arguments before touching the keychain or the desktop.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "../bridge.h"
#include "../cash_drawer.h"
#include "../result.h"
#include "../secret_store.h"

namespace mercavolt {

inline constexpr char kSecureGet[] = "secure_get";
inline constexpr char kSecureSet[] = "secure_set";
inline constexpr char kSecureDelete[] = "secure_delete";
inline constexpr char kShellOpen[] = "plugin:shell|open";
inline constexpr char kOpenCashDrawer[] = "open_cash_drawer";

// The page shows this text as it is when no receipt printer is configured.
inline constexpr char kNoCashDrawer[] = "No cash drawer is set up.";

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

// What "open_cash_drawer" works with: the printer the config file names, or
// why its setting was refused, and the program that feeds a CUPS queue.
struct DrawerSetup {
  std::optional<ReceiptPrinter> printer;
  std::optional<std::string> setting_error;
  std::string lp_program = "lp";
};
// Replies null once the printer has taken the pulse, else an error the page
// can show as it is.
Command open_cash_drawer_command(const DrawerSetup& setup);

// Registers all five commands; the bridge refuses every other name.
void add_commands(Bridge& bridge, SecretStore& store, LinkOpener& opener,
                  const DrawerSetup& drawer);

// The addresses "plugin:shell|open" accepts: "mailto:", "tel:", "http://" or
// "https://", a word character right after the prefix, and at least one more
// character (not a line break) after that.
bool is_openable_address(std::string_view address);

// Reads a required string argument, or explains what is wrong with it.
Result<std::string> string_argument(const Json& args, const char* name);

}  // namespace mercavolt
