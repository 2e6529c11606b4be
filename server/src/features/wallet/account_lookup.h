// The account-name lookup provider over HTTP. The provider answers
//   GET <base>/resolve?account_number=<10 digits>&bank_code=<code>
//   Authorization: Bearer <secret>
// with 200 {"account_name": "..."} (or the same inside "data"), and 404 or
// 422 when it knows no such account.
#pragma once

#include <functional>
#include <string>

namespace mv::features {

// A lookup for domain::Deps::account_name_lookup. Each call waits at most a
// few seconds; the secret is sent only in the header and never logged.
std::function<std::string(const std::string&, const std::string&)> http_account_lookup(
    std::string base_url, std::string secret);

}  // namespace mv::features
