/*
 * Stores one value in the keychain, after both arguments have been checked, so a bad value leaves
 * the entry untouched.
 */
#include "commands.h"
#include "secure_key.h"

namespace mercavolt {

Command secure_set_command(SecretStore& store) {
  return [&store](const Json& args, const CommandReply& reply) {
    Result<std::string> key = keychain_key(args);
    if (!key.ok()) {
      reply(key.error());
      return;
    }
    Result<std::string> value = string_argument(args, "value");
    if (!value.ok()) {
      reply(value.error());
      return;
    }
    // reply is copied so it outlives this call.
    store.set(key.value(), value.value(), [reply](const Status& done) {
      done.ok() ? reply(Json(nullptr)) : reply(done.error());
    });
  };
}

}  // namespace mercavolt
