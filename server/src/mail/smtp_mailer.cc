/*
 * Delivers a message through libcurl in one blocking call. send() formats the text with
 * format_message(), gives libcurl a callback that feeds it out piece by piece, and turns a failed
 * transfer into a DomainError. Each call has its own handle, recipient list and payload; the
 * settings are the only state calls share, and send() just reads them.
 */
#include "mail/smtp_mailer.h"

#include <curl/curl.h>

#include <cstring>
#include <iostream>

#include "domain/errors.h"
#include "mail/outbox_mailer.h"

namespace mv::mail {
namespace {

// Points at text owned by send(), which must outlive the transfer; `offset` counts the bytes
// already handed over.
struct Payload {
  const std::string* text;
  size_t offset = 0;
};

// Copies what fits and returns 0 once the text is used up, which tells libcurl the message is
// complete: 40 bytes with room for 16 go out as 16, 16, 8, then 0.
size_t read_payload(char* buffer, size_t size, size_t count, void* userp) {
  auto* p = static_cast<Payload*>(userp);
  size_t room = size * count;
  size_t left = p->text->size() - p->offset;
  size_t n = left < room ? left : room;
  std::memcpy(buffer, p->text->data() + p->offset, n);
  p->offset += n;
  return n;
}

}  // namespace

SmtpMailer::SmtpMailer(SmtpSettings settings) : settings_(std::move(settings)) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
}

void SmtpMailer::send(const domain::MailMessage& m) {
  std::string text = format_message(settings_.from, m);
  Payload payload{&text};
  CURL* curl = curl_easy_init();
  if (!curl) throw domain::DomainError(domain::ErrorKind::kUnavailable, "Mail is unavailable.");
  curl_slist* rcpt = curl_slist_append(nullptr, m.to.c_str());
  curl_easy_setopt(curl, CURLOPT_URL, settings_.url.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, settings_.from.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, read_payload);
  curl_easy_setopt(curl, CURLOPT_READDATA, &payload);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  // With credentials, TLS is required so they never cross the network in clear;
  // an unauthenticated relay (a local one) may be plain.
  curl_easy_setopt(curl, CURLOPT_USE_SSL,
                   static_cast<long>(settings_.user.empty() ? CURLUSESSL_TRY : CURLUSESSL_ALL));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
  // Keeps libcurl from using signals for its timeouts, which does not suit a process with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  if (!settings_.user.empty()) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, settings_.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, settings_.password.c_str());
  }
  CURLcode rc = curl_easy_perform(curl);
  // libcurl does not copy the recipient list, so it can be freed only after the transfer.
  curl_slist_free_all(rcpt);
  curl_easy_cleanup(curl);
  if (rc != CURLE_OK) {
    // The cause, never the message or the credentials.
    std::cerr << "[mail] SMTP delivery failed: " << curl_easy_strerror(rc)
              << " (is the SMTP server reachable and are the credentials right?)" << std::endl;
    throw domain::DomainError(domain::ErrorKind::kUnavailable,
                              "The email could not be sent, so nothing was changed. Please try "
                              "again.");
  }
}

}  // namespace mv::mail
