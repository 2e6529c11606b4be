// The cash drawer hangs off the receipt printer: the printer opens it when it
// is sent the drawer pulse. Which printer is a setting of the config file:
//   "receiptPrinter": {"device": "/dev/usb/lp0"}   a printer device file
//   "receiptPrinter": {"queue": "TM-T20"}          a raw CUPS queue (lp -o raw)
// Reading the setting is pure, so its rules are tested on their own.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "result.h"

namespace mercavolt {

// ESC p 0 25 250: pulse drawer pin 2 for 50 ms on, 500 ms off, which every
// ESC/POS printer understands.
inline constexpr std::array<unsigned char, 5> kDrawerPulse{0x1B, 0x70, 0x00, 0x19, 0xFA};

inline constexpr char kReceiptPrinterKey[] = "receiptPrinter";

struct ReceiptPrinter {
  enum class Kind { kDevice, kQueue };
  Kind kind;
  std::string target;  // an absolute path, or a queue name that passed is_queue_name
};

// The printer named in the config file's text; nullopt when none is set (or
// the text is not a JSON object: the service address reports that). The
// error is one line saying what is wrong with the setting.
Result<std::optional<ReceiptPrinter>> read_receipt_printer(std::string_view config_text);

// A CUPS queue name as lp takes it: letters, digits, ".", "_" and "-", not
// starting with "-" (lp would read it as an option), at most 127 characters.
bool is_queue_name(std::string_view name);

// Writes the pulse to a device file without creating it and without waiting:
// a printer that cannot take the bytes now, or a FIFO nobody reads, is an
// error rather than a frozen window. Only character devices (and, for tests,
// regular files and FIFOs) are written.
Status write_drawer_pulse(const std::string& path);

}  // namespace mercavolt
