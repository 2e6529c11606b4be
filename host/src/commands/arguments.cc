/*
 * Holds the argument check that the commands share and the one place where command names are tied
 * to their implementations.
 */
#include "commands.h"

namespace mercavolt {

Result<std::string> string_argument(const Json& args, const char* name) {
  // On args that are not a JSON object find returns end(), so they read as a missing argument. An
  // empty string passes.
  const auto it = args.find(name);
  if (it == args.end() || it->is_null()) {
    return Error{ErrorCode::kInvalidArgument, std::string("missing argument \"") + name + "\""};
  }
  if (!it->is_string()) {
    return Error{ErrorCode::kInvalidArgument,
                 std::string("argument \"") + name + "\" must be a string"};
  }
  return it->get<std::string>();
}

void add_commands(Bridge& bridge, SecretStore& store, LinkOpener& opener,
                  const DrawerSetup& drawer) {
  // The commands keep references to store and opener, so both must outlive the bridge; drawer is
  // copied.
  bridge.add(kSecureGet, secure_get_command(store));
  bridge.add(kSecureSet, secure_set_command(store));
  bridge.add(kSecureDelete, secure_delete_command(store));
  bridge.add(kShellOpen, shell_open_command(opener));
  bridge.add(kOpenCashDrawer, open_cash_drawer_command(drawer));
}

}  // namespace mercavolt
