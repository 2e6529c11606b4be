/*
 * Builds the JSON answers of the HTTP layer and maps domain errors to status codes. The other
 * helpers shape a body and pass it to json_reply, where it is turned into text. A DomainError
 * takes its status from status_of and its text from its own messages.
 */
#include "http/reply.h"

namespace mv::http {

HttpResponse json_reply(int status, const nlohmann::json& body) {
  HttpResponse r;
  r.status = status;
  // The replace handler puts a substitute character where text is not valid UTF-8; the default
  // handler would throw and lose the whole answer.
  r.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return r;
}

HttpResponse ok(const nlohmann::json& data) { return json_reply(200, {{"data", data}}); }

HttpResponse created(const nlohmann::json& data, const std::string& message) {
  nlohmann::json body = {{"data", data}};
  // An empty message leaves the key out altogether.
  if (!message.empty()) body["message"] = message;
  return json_reply(201, body);
}

HttpResponse ok_message(const std::string& message) {
  return json_reply(200, {{"message", message}});
}

HttpResponse page_reply(const nlohmann::json& rows, const domain::PageMeta& m) {
  return json_reply(
      200,
      {{"data", rows},
       {"meta",
        {{"total", m.total}, {"page", m.page}, {"lastPage", m.last_page}, {"limit", m.limit}}}});
}

HttpResponse error_reply(int status, const nlohmann::json& message) {
  return json_reply(status, {{"statusCode", status}, {"message", message}});
}

int status_of(domain::ErrorKind kind) {
  using domain::ErrorKind;
  switch (kind) {
    case ErrorKind::kInvalid:
      return 400;
    case ErrorKind::kUnauthorized:
      return 401;
    case ErrorKind::kForbidden:
      return 403;
    case ErrorKind::kNotFound:
      return 404;
    case ErrorKind::kConflict:
      return 409;
    case ErrorKind::kUnprocessable:
      return 422;
    case ErrorKind::kTooManyRequests:
      return 429;
    case ErrorKind::kUnavailable:
      return 503;
  }
  // Reached only by a value the switch does not list. With no default case, compilers can warn
  // when a new kind is added.
  return 500;
}

HttpResponse error_reply(const domain::DomainError& e) {
  nlohmann::json message = e.is_list() ? nlohmann::json(e.messages()) : nlohmann::json(e.what());
  HttpResponse r = error_reply(status_of(e.kind()), message);
  // For example, 1 ms gives 1 second and 1500 ms gives 2; zero sends no header.
  if (e.retry_after_ms() > 0) {
    // Whole seconds, rounded up so that a client waiting this long is let in.
    r.headers.emplace_back("Retry-After", std::to_string((e.retry_after_ms() + 999) / 1000));
  }
  return r;
}

}  // namespace mv::http
