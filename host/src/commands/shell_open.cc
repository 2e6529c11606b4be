#include <glib.h>

#include "commands.h"

namespace mercavolt {
namespace {

// Word characters as the address pattern means them: letters, digits, marks
// and connector punctuation ("_"), in any script.
bool is_word_char(gunichar c) {
  switch (g_unichar_type(c)) {
    case G_UNICODE_LOWERCASE_LETTER:
    case G_UNICODE_UPPERCASE_LETTER:
    case G_UNICODE_TITLECASE_LETTER:
    case G_UNICODE_MODIFIER_LETTER:
    case G_UNICODE_OTHER_LETTER:
    case G_UNICODE_DECIMAL_NUMBER:
    case G_UNICODE_LETTER_NUMBER:
    case G_UNICODE_SPACING_MARK:
    case G_UNICODE_ENCLOSING_MARK:
    case G_UNICODE_NON_SPACING_MARK:
    case G_UNICODE_CONNECT_PUNCTUATION:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool is_openable_address(std::string_view address) {
  if (!g_utf8_validate(address.data(), static_cast<gssize>(address.size()), nullptr)) {
    return false;
  }
  for (std::string_view prefix : {"mailto:", "tel:", "http://", "https://"}) {
    if (!address.starts_with(prefix)) {
      continue;
    }
    // The pattern "<prefix>\w+.+" holds exactly when the first character after
    // the prefix is a word character and a second, non-newline character follows.
    const char* p = address.data() + prefix.size();
    const char* end = address.data() + address.size();
    if (p == end || !is_word_char(g_utf8_get_char(p))) {
      return false;
    }
    p = g_utf8_next_char(p);
    return p < end && *p != '\n';
  }
  return false;
}

Command shell_open_command(LinkOpener& opener) {
  return [&opener](const Json& args, const CommandReply& reply) {
    // Opening with a program named by the page would let page content choose
    // what the desktop runs; the interface never asks for it.
    if (const auto with = args.find("with"); with != args.end() && !with->is_null()) {
      reply(Error{ErrorCode::kInvalidArgument, "opening with a named program is not allowed"});
      return;
    }
    Result<std::string> path = string_argument(args, "path");
    if (!path.ok()) {
      reply(path.error());
      return;
    }
    if (!is_openable_address(path.value())) {
      reply(Error{ErrorCode::kInvalidArgument,
                  "refused to open \"" + path.value() +
                      "\": only http, https, mailto and tel addresses are opened"});
      return;
    }
    opener.open(path.value(), [reply](const Status& done) {
      done.ok() ? reply(Json(nullptr)) : reply(done.error());
    });
  };
}

}  // namespace mercavolt
