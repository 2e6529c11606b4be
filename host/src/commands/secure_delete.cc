/*
 * Removes one keychain entry: a refused key is answered without reaching the store, otherwise the
 * store's callback sends null or its error.
 */
#include "commands.h"
#include "secure_key.h"

namespace mercavolt {

Command secure_delete_command(SecretStore& store) {
  return [&store](const Json& args, const CommandReply& reply) {
    Result<std::string> key = keychain_key(args);
    if (!key.ok()) {
      reply(key.error());
      return;
    }
    store.remove(key.value(), [reply](const Status& done) {
      done.ok() ? reply(Json(nullptr)) : reply(done.error());
    });
  };
}

}  // namespace mercavolt
