#pragma once

#include "commands.h"

namespace mercavolt {

// The keychain account is the key itself. A NUL would silently cut the
// account short (and two keys would share one entry), so such keys are refused.
inline Result<std::string> keychain_key(const Json& args) {
  Result<std::string> key = string_argument(args, "key");
  if (key.ok() && key.value().find('\0') != std::string::npos) {
    return Error{ErrorCode::kInvalidArgument, "argument \"key\" must not contain NUL"};
  }
  return key;
}

}  // namespace mercavolt
