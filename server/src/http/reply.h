// The shapes of answers: `data` for a result, `data` + `meta` for a page,
// `message` (a string, or a list for validation) for a refusal.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "domain/errors.h"
#include "domain/paging.h"
#include "http/message.h"

namespace mv::http {

HttpResponse json_reply(int status, const nlohmann::json& body);
HttpResponse ok(const nlohmann::json& data);
HttpResponse created(const nlohmann::json& data, const std::string& message = "");
HttpResponse ok_message(const std::string& message);
HttpResponse page_reply(const nlohmann::json& rows, const domain::PageMeta& meta);
HttpResponse error_reply(int status, const nlohmann::json& message);
HttpResponse error_reply(const domain::DomainError& error);
int status_of(domain::ErrorKind kind);

}  // namespace mv::http
