/*
 * Reads the printer choice out of the config text and sends the drawer pulse to a device file.
 * read_receipt_printer keeps "nothing configured" (an empty optional) apart from "configured
 * wrongly" (an error), so a caller can treat the two differently. write_drawer_pulse serves the
 * device kind and makes a single attempt; a queue name is just checked here.
 */
#include "cash_drawer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

namespace mercavolt {
namespace {

constexpr size_t kMaxQueueName = 127;

Error bad_setting(const std::string& what) {
  return Error{ErrorCode::kInvalidArgument, std::string(kReceiptPrinterKey) + " " + what};
}

Error io_error(const std::string& path, const std::string& what) {
  return Error{ErrorCode::kFailed, "cannot open the cash drawer through " + path + ": " + what};
}

}  // namespace

bool is_queue_name(std::string_view name) {
  if (name.empty() || name.size() > kMaxQueueName || name.front() == '-') {
    return false;
  }
  for (const char c : name) {
    // Explicit ASCII ranges keep the rule independent of the locale, and bytes of a multi-byte
    // UTF-8 letter are refused.
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '_' || c == '-';
    if (!plain) {
      return false;
    }
  }
  return true;
}

Result<std::optional<ReceiptPrinter>> read_receipt_printer(std::string_view config_text) {
  // With exceptions turned off, malformed text gives a discarded value. That is not an object, so
  // it ends up as "no printer", like an array or a number.
  const nlohmann::json config = nlohmann::json::parse(config_text, nullptr, false);
  if (!config.is_object()) {
    return std::optional<ReceiptPrinter>();
  }
  const auto setting = config.find(kReceiptPrinterKey);
  if (setting == config.end() || setting->is_null()) {
    return std::optional<ReceiptPrinter>();
  }
  // Requiring one entry refuses {} as well as an object with both "device" and "queue", so no
  // precedence between them is needed.
  if (!setting->is_object() || setting->size() != 1) {
    return bad_setting(R"(must be {"device": "/dev/..."} or {"queue": "NAME"})");
  }
  const auto& [key, value] = *setting->items().begin();
  if (key != "device" && key != "queue") {
    return bad_setting("has unknown setting \"" + key + "\" (known: \"device\", \"queue\")");
  }
  if (!value.is_string()) {
    return bad_setting(key + " must be a string");
  }
  const std::string target = value.get<std::string>();
  if (key == "device") {
    // The path is later opened through c_str(), which stops at the first NUL and would then name a
    // different file from the configured one.
    if (!target.starts_with('/') || target.find('\0') != std::string::npos) {
      return bad_setting("device must be an absolute path");
    }
    return std::optional<ReceiptPrinter>(ReceiptPrinter{ReceiptPrinter::Kind::kDevice, target});
  }
  if (!is_queue_name(target)) {
    return bad_setting(
        "queue must be a CUPS queue name: letters, digits, \".\", \"_\" and \"-\", not "
        "starting with \"-\"");
  }
  return std::optional<ReceiptPrinter>(ReceiptPrinter{ReceiptPrinter::Kind::kQueue, target});
}

Status write_drawer_pulse(const std::string& path) {
  // O_NONBLOCK: opening a FIFO without a reader fails at once (ENXIO) instead
  // of waiting forever, and a printer that is off does not hold the window.
  // O_APPEND keeps a regular file's earlier contents.
  const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | O_APPEND);
  if (fd < 0) {
    const int err = errno;
    if (err == ENXIO) {
      return io_error(path, "nothing is listening on it (is the printer on?)");
    }
    return io_error(path, std::strerror(err));
  }
  struct stat info {};
  // Checking the open descriptor rather than the path means the file inspected is the one written
  // to, even if the path is replaced meanwhile.
  if (fstat(fd, &info) != 0 ||
      !(S_ISCHR(info.st_mode) || S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode))) {
    close(fd);
    return io_error(path, "it is not a printer device");
  }
  const ssize_t written = write(fd, kDrawerPulse.data(), kDrawerPulse.size());
  // Copied before close, which may change errno; it has meaning only when write returned a
  // negative count.
  const int err = errno;
  close(fd);
  if (written < 0) {
    return io_error(path, err == EAGAIN ? "the printer is busy or offline" : std::strerror(err));
  }
  // Taking, say, 3 of the 5 bytes leaves the printer an incomplete command, so it is reported as a
  // failure and the rest is not sent.
  if (static_cast<size_t>(written) != kDrawerPulse.size()) {
    return io_error(path, "the printer took only part of the pulse");
  }
  return ok_status();
}

}  // namespace mercavolt
