// Barcodes of inventory items. Codes the service makes are EAN-13 in the
// "20" prefix, which GS1 leaves to in-store use, so they never clash with a
// manufacturer's code and every scanner reads them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace mv::domain {

inline constexpr std::string_view kManufacturerSource = "MANUFACTURER";
inline constexpr std::string_view kGeneratedSource = "MERCAVOLT_GENERATED";

// The EAN-13 check digit of 12 digits (the GS1 mod-10 weighting 1,3,1,3…).
char ean13_check_digit(std::string_view first12);
// 13 digits whose last is the check digit of the first 12.
bool is_valid_ean13(std::string_view code);
// A valid EAN-13 in the in-store range (prefix 20 to 29).
bool is_in_store_ean13(std::string_view code);

// A code the item form or a scanner may store: 1 to 64 letters, digits, '-'
// or '_'. The same characters name a code in the lookup path, so every stored
// code can be looked up.
bool is_storable_barcode(std::string_view code);

// A fresh random in-store code for which `taken` is false. Fails (kConflict)
// after many clashes in a row, which only a nearly full range could cause.
std::string new_in_store_barcode(const std::function<bool(const std::string&)>& taken);

}  // namespace mv::domain
