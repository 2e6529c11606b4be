/*
 * Looks up one keychain entry and maps the store's three outcomes (error, nothing stored, a value)
 * onto the reply.
 */
#include "commands.h"
#include "secure_key.h"

namespace mercavolt {

Command secure_get_command(SecretStore& store) {
  return [&store](const Json& args, const CommandReply& reply) {
    Result<std::string> key = keychain_key(args);
    if (!key.ok()) {
      reply(key.error());
      return;
    }
    store.get(key.value(), [reply](const Result<std::optional<std::string>>& got) {
      if (!got.ok()) {
        reply(got.error());
      } else if (!got.value()) {
        reply(Json(nullptr));  // nothing stored is an answer, not an error
      } else {
        // A stored empty string is answered as "", distinct from the null above.
        reply(Json(*got.value()));
      }
    });
  };
}

}  // namespace mercavolt
