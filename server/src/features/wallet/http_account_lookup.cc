/*
 * Asks the provider for the name on a bank account with one blocking curl request per call. The
 * returned function holds its own copies of the base address and the secret, and each call builds
 * a fresh handle, header list and answer buffer. Outcomes fall into three groups: a name,
 * kNotFound when the provider knows no such account, and kUnavailable for everything else.
 */
#include <curl/curl.h>

#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "domain/errors.h"
#include "features/wallet/account_lookup.h"

namespace mv::features {
namespace {

using domain::ErrorKind;

// Answers larger than this are not a name; reading stops there.
constexpr size_t kMaxAnswerBytes = size_t{64} * 1024;

size_t keep_answer(char* data, size_t size, size_t count, void* out) {
  auto* text = static_cast<std::string*>(out);
  size_t n = size * count;
  // The size is checked before appending, so the text never grows past 64 KiB. A count other than
  // the one curl offered makes the transfer fail, which lookup reports as unavailable.
  if (text->size() + n > kMaxAnswerBytes) return 0;  // makes curl stop with an error
  text->append(data, n);
  return n;
}

std::string escaped(CURL* curl, const std::string& s) {
  // curl allocates the escaped text, so it has to be released with curl_free.
  std::unique_ptr<char, decltype(&curl_free)> e(
      curl_easy_escape(curl, s.c_str(), static_cast<int>(s.size())), curl_free);
  return e ? std::string(e.get()) : std::string();
}

[[noreturn]] void unavailable() {
  domain::fail(ErrorKind::kUnavailable,
               "Account name lookup is not available right now. Please try again.");
}

std::string lookup(const std::string& base, const std::string& secret, const std::string& bank_code,
                   const std::string& account_number) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) unavailable();
  // Trailing slashes are dropped so that a base ending in /v1// still gives /v1/resolve.
  std::string url = base;
  while (!url.empty() && url.back() == '/') url.pop_back();
  url += "/resolve?account_number=" + escaped(curl.get(), account_number) +
         "&bank_code=" + escaped(curl.get(), bank_code);
  std::string auth = "Authorization: Bearer " + secret;
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
      curl_slist_append(nullptr, auth.c_str()), curl_slist_free_all);
  // The append returns the head of the same list, so ownership is released first; otherwise reset
  // would free the list it is being given.
  headers.reset(curl_slist_append(headers.release(), "Accept: application/json"));
  std::string answer;
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  // curl keeps only the pointer to this list, as it does for the answer buffer, so both must live
  // until the transfer is over.
  curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, keep_answer);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &answer);
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, 3000L);
  // This limit covers the whole request, including the connection phase that has its own 3
  // seconds.
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, 8000L);
  // Keeps curl from using signals for its timeouts, which do not mix with threads.
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  CURLcode rc = curl_easy_perform(curl.get());
  if (rc != CURLE_OK) {
    // The address may carry nothing secret; the secret is only in the header.
    std::cerr << "[service] account name lookup failed: " << curl_easy_strerror(rc) << std::endl;
    unavailable();
  }
  long status = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  if (status == 404 || status == 422) {
    domain::fail(ErrorKind::kNotFound, "No account with this number was found at this bank.");
  }
  if (status != 200) {
    std::cerr << "[service] account name lookup answered " << status << std::endl;
    unavailable();
  }
  // Text that is not JSON gives a discarded value instead of an exception. It is not an object, so
  // the check below turns it away.
  auto body = nlohmann::json::parse(answer, nullptr, /*allow_exceptions=*/false);
  const nlohmann::json* holder = &body;
  // An object under "data" wins over the top level, even when only the top level has an
  // account_name.
  if (body.is_object() && body.contains("data") && body["data"].is_object()) holder = &body["data"];
  if (!holder->is_object() || !holder->contains("account_name") ||
      !(*holder)["account_name"].is_string()) {
    std::cerr << "[service] account name lookup gave no account_name" << std::endl;
    unavailable();
  }
  std::string name = (*holder)["account_name"].get<std::string>();
  if (name.empty() || name.size() > 200) unavailable();
  return name;
}

}  // namespace

std::function<std::string(const std::string&, const std::string&)> http_account_lookup(
    std::string base_url, std::string secret) {
  return [base = std::move(base_url), secret = std::move(secret)](const std::string& bank_code,
                                                                  const std::string& number) {
    return lookup(base, secret, bank_code, number);
  };
}

}  // namespace mv::features
