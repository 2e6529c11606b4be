// Nigerian banks with their CBN codes, and the NUBAN check digit that ties a
// ten-digit account number to its bank. The list is data kept in
// nigerian_banks.cc; the wallet screens and the payment methods both read it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mv::domain {

struct Bank {
  std::string code;  // the CBN code, three digits
  std::string name;
};

// In the order the bank select shows them (by name).
const std::vector<Bank>& nigerian_banks();
std::optional<Bank> find_bank(std::string_view code);

// True when `account_number` is ten digits whose last one is the NUBAN check
// digit of the bank's three-digit code and the first nine.
bool nuban_matches(std::string_view bank_code, std::string_view account_number);

// Refuses (400) an unknown bank, a number that is not ten digits, or one whose
// check digit does not belong to the bank: asked before any lookup service.
Bank check_account(std::string_view bank_code, std::string_view account_number);

}  // namespace mv::domain
