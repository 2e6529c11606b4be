// HTTP requests and answers as the rest of the HTTP layer sees them; only
// http/server.cc knows the HTTP library that fills and sends them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mv::http {

inline constexpr const char* kApiBase = "/api/v1";

struct HttpRequest {
  std::string method;
  std::string path;
  std::string body;
  std::string remote_addr;
  std::map<std::string, std::string> headers;  // names in lower case
  std::multimap<std::string, std::string> query;

  std::optional<std::string> header(const std::string& lower_name) const {
    auto it = headers.find(lower_name);
    if (it == headers.end()) return std::nullopt;
    return it->second;
  }
};

struct HttpResponse {
  int status = 200;
  std::string body;
  std::string content_type = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;  // besides the usual ones
};

}  // namespace mv::http
