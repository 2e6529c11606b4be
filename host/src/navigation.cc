/*
 * Tells by plain prefix comparison, without parsing, whether an address is the interface's own.
 */
#include "navigation.h"

#include <string>

#include "app_config.h"

namespace mercavolt {

bool is_interface_uri(std::string_view uri) {
  const std::string_view origin = kOrigin;
  return uri == origin ||
         (uri.starts_with(origin) && uri.size() > origin.size() &&
          (uri[origin.size()] == '/' || uri[origin.size()] == '?' || uri[origin.size()] == '#'));
}

bool is_allowed_navigation(std::string_view uri) {
  if (is_interface_uri(uri)) {
    return true;
  }
  if (uri.starts_with("blob:")) {
    return is_interface_uri(uri.substr(5));
  }
  return uri == "about:blank" || uri == "about:srcdoc";
}

}  // namespace mercavolt
