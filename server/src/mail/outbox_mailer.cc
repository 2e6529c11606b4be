/*
 * Builds mail text and stores each message as its own file. The constructor prepares the
 * directory; send() then formats the message, writes it to a hidden temporary file and renames
 * that only after the bytes are flushed to disk. A failed file step removes the temporary file and
 * throws, so the caller learns that nothing was stored. format_message() also supplies the text
 * that SmtpMailer sends.
 */
#include "mail/outbox_mailer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "domain/crypto.h"
#include "domain/errors.h"
#include "storage/private_files.h"

namespace mv::mail {
namespace {

std::string header_value(std::string v) {
  for (char& c : v) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return v;
}

// Drops each CR and puts one before each LF, so "a\nb" and "a\r\nb" both become "a\r\nb".
std::string crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

std::string format_message(const std::string& from, const domain::MailMessage& m) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char date[64];
  std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S +0000", &tm);
  std::string out;
  out += "From: " + header_value(from) + "\r\n";
  out += "To: " + header_value(m.to) + "\r\n";
  out += "Subject: " + header_value(m.subject) + "\r\n";
  out += std::string("Date: ") + date + "\r\n";
  out += "Message-ID: <" + domain::new_id() + "@mercavolt.local>\r\n";
  out += "MIME-Version: 1.0\r\n";
  out += "Content-Type: text/plain; charset=utf-8\r\n";
  out += "Content-Transfer-Encoding: 8bit\r\n";
  // The empty line ends the header; what follows is the body.
  out += "\r\n";
  out += crlf(m.body);
  return out;
}

OutboxMailer::OutboxMailer(std::string directory, std::string from)
    : dir_(std::move(directory)), from_(std::move(from)) {
  storage::create_private_directories(dir_);
}

void OutboxMailer::send(const domain::MailMessage& m) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::system_clock::now().time_since_epoch())
                .count();
  std::string name = std::to_string(ms) + "-" + domain::new_id().substr(0, 8) + ".eml";
  std::string tmp = dir_ + "/." + name + ".tmp";
  std::string final_path = dir_ + "/" + name;
  std::string text = format_message(from_, m);
  // O_EXCL makes an existing temporary name an error instead of overwriting that file.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  bool ok = fd >= 0;
  size_t done = 0;
  // write() may take only part of the text, so `done` advances by what was accepted; a call
  // interrupted by a signal is retried.
  while (ok && done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  if (fd >= 0) {
    ok = ok && ::fsync(fd) == 0;
    // close() stands first in the expression so the descriptor is released even when an earlier
    // step failed.
    ok = (::close(fd) == 0) && ok;
  }
  ok = ok && ::rename(tmp.c_str(), final_path.c_str()) == 0;
  if (!ok) {
    ::unlink(tmp.c_str());
    throw domain::DomainError(domain::ErrorKind::kUnavailable,
                              "The email could not be sent, so nothing was changed. Please try "
                              "again.");
  }
}

}  // namespace mv::mail
