/*
 * Turns a text message into a call of a registered command and sends the outcome back as JSON.
 * handle checks the message's shape, its token, the command's name and the arguments in that
 * order, and the first failure sends one error reply and stops, so commands are not looked up
 * until the token matches.
 */
#include "bridge.h"

#include <exception>
#include <utility>

namespace mercavolt {

Bridge::Bridge(std::string token) : token_(std::move(token)) {}

// Adding a name a second time replaces the earlier command.
void Bridge::add(std::string name, Command command) {
  commands_.insert_or_assign(std::move(name), std::move(command));
}

std::string Bridge::encode(const Result<Json>& result) {
  Json reply = result.ok() ? Json{{"ok", true}, {"value", result.value()}}
                           : Json{{"ok", false}, {"error", result.error().message}};
  // A keychain value written by another program need not be valid UTF-8;
  // replace bad bytes rather than fail the whole reply.
  return reply.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void Bridge::handle(std::string_view request, const std::function<void(std::string)>& send) const {
  auto fail = [&send](std::string message) {
    send(encode(Error{ErrorCode::kBadRequest, std::move(message)}));
  };

  // With exceptions off, bad JSON yields a discarded value, which is not an object, so the next
  // test covers both cases.
  const Json message = Json::parse(request, nullptr, /*allow_exceptions=*/false);
  if (!message.is_object()) {
    fail("malformed bridge message");
    return;
  }
  const auto token = message.find("token");
  if (token == message.end() || !token->is_string() || *token != token_) {
    fail("bridge message refused: it did not come from the interface");
    return;
  }
  const auto name = message.find("command");
  if (name == message.end() || !name->is_string()) {
    fail("malformed bridge message: no command name");
    return;
  }
  const auto command = commands_.find(name->get_ref<const std::string&>());
  if (command == commands_.end()) {
    send(encode(
        Error{ErrorCode::kUnknownCommand, "unknown command \"" + name->get<std::string>() + "\""}));
    return;
  }
  Json args = Json::object();
  // Missing or null arguments become an empty object, so a command always receives an object.
  if (const auto given = message.find("args"); given != message.end() && !given->is_null()) {
    if (!given->is_object()) {
      send(encode(Error{ErrorCode::kInvalidArgument, "command arguments must be an object"}));
      return;
    }
    args = *given;
  }

  try {
    // The callback holds its own copy of send, so a command may keep it and reply after handle has
    // returned.
    command->second(args, [send](const Result<Json>& result) { send(encode(result)); });
  } catch (const std::exception& e) {
    // A command must not take the host down; the promise still settles.
    send(encode(Error{ErrorCode::kFailed, std::string("command failed: ") + e.what()}));
  }
}

}  // namespace mercavolt
