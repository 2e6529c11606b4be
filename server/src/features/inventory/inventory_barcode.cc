/*
 * Validates barcodes and makes new ones around one check digit routine. Validation recomputes the
 * digit from the first 12, and a new code is completed with it before the caller's `taken` is
 * asked.
 */
#include "features/inventory/inventory_barcode.h"

#include <sodium.h>

#include "domain/errors.h"

namespace mv::domain {

// Reads 12 characters unchecked, so the caller must pass at least 12 digits.
char ean13_check_digit(std::string_view first12) {
  int sum = 0;
  for (size_t i = 0; i < 12; ++i) {
    int d = first12[i] - '0';
    sum += (i % 2 == 0) ? d : 3 * d;
  }
  // The outer `% 10` turns 10 into 0 when the sum ends in 0. For 200000000001 the sum is 2 + 3 * 1
  // = 5, giving '5'.
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

bool is_valid_ean13(std::string_view code) {
  if (code.size() != 13) return false;
  for (char c : code) {
    if (c < '0' || c > '9') return false;
  }
  return ean13_check_digit(code.substr(0, 12)) == code[12];
}

// Validity comes first, so `code[0]` is read only from a 13-character code.
bool is_in_store_ean13(std::string_view code) { return is_valid_ean13(code) && code[0] == '2'; }

bool is_storable_barcode(std::string_view code) {
  if (code.empty() || code.size() > 64) return false;
  for (char c : code) {
    bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
              c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string new_in_store_barcode(const std::function<bool(const std::string&)>& taken) {
  for (int attempt = 0; attempt < 64; ++attempt) {
    std::string code = "20";
    for (int i = 0; i < 10; ++i) code += static_cast<char>('0' + randombytes_uniform(10));
    code += ean13_check_digit(code);
    if (!taken(code)) return code;
  }
  fail(ErrorKind::kConflict, "Could not find a free barcode. Please try again.");
}

}  // namespace mv::domain
