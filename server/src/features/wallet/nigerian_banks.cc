/*
 * Holds the bank list and decides whether an account number can belong to a bank. The list is
 * built and sorted on first use and then shared by every call, so references to it stay valid.
 * check_account joins the pieces: it finds the bank, checks the number's form, then its check
 * digit, and each step has its own message.
 */
#include <algorithm>

#include "domain/errors.h"
#include "features/wallet/banks.h"

namespace mv::domain {
namespace {

// Deposit money banks and their CBN codes. Keep the codes three digits: the
// check digit below is defined over three.
const std::vector<Bank>& by_name() {
  static const std::vector<Bank> banks = [] {
    std::vector<Bank> b = {
        {"044", "Access Bank"},
        {"063", "Access Bank (Diamond)"},
        {"023", "Citibank Nigeria"},
        {"050", "Ecobank Nigeria"},
        {"070", "Fidelity Bank"},
        {"011", "First Bank of Nigeria"},
        {"214", "First City Monument Bank"},
        {"103", "Globus Bank"},
        {"058", "Guaranty Trust Bank"},
        {"030", "Heritage Bank"},
        {"301", "Jaiz Bank"},
        {"082", "Keystone Bank"},
        {"303", "Lotus Bank"},
        {"107", "Optimus Bank"},
        {"104", "Parallex Bank"},
        {"076", "Polaris Bank"},
        {"105", "PremiumTrust Bank"},
        {"101", "Providus Bank"},
        {"106", "Signature Bank"},
        {"221", "Stanbic IBTC Bank"},
        {"068", "Standard Chartered Bank"},
        {"232", "Sterling Bank"},
        {"100", "SunTrust Bank"},
        {"302", "TAJ Bank"},
        {"102", "Titan Trust Bank"},
        {"032", "Union Bank of Nigeria"},
        {"033", "United Bank for Africa"},
        {"215", "Unity Bank"},
        {"035", "Wema Bank"},
        {"057", "Zenith Bank"},
    };
    // Entries may be added above in any order. The comparison is by bytes, so capitals sort before
    // small letters.
    std::sort(b.begin(), b.end(), [](const Bank& x, const Bank& y) { return x.name < y.name; });
    return b;
  }();
  return banks;
}

// True for an empty string too, so callers check the length themselves.
bool all_digits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

const std::vector<Bank>& nigerian_banks() { return by_name(); }

std::optional<Bank> find_bank(std::string_view code) {
  for (const Bank& b : by_name()) {
    // The match is exact: 44 does not find 044.
    if (b.code == code) return b;
  }
  return std::nullopt;
}

bool nuban_matches(std::string_view bank_code, std::string_view account_number) {
  // These lengths give 3 + 9 = 12 digits, one for each weight; a longer input would read past the
  // table.
  if (bank_code.size() != 3 || account_number.size() != 10) return false;
  if (!all_digits(bank_code) || !all_digits(account_number)) return false;
  static constexpr int kWeights[12] = {3, 7, 3, 3, 7, 3, 3, 7, 3, 3, 7, 3};
  std::string digits = std::string(bank_code) + std::string(account_number.substr(0, 9));
  int sum = 0;
  for (size_t i = 0; i < digits.size(); ++i) sum += (digits[i] - '0') * kWeights[i];
  // For bank 058 and first nine digits 000000001 the sum is 5*7 + 8*3 + 1*3 = 62, so the check
  // digit is 10 - 2 = 8 and 0000000018 matches. The outer remainder turns 10 into 0 when the sum
  // ends in 0.
  int check = (10 - sum % 10) % 10;
  return account_number[9] - '0' == check;
}

Bank check_account(std::string_view bank_code, std::string_view account_number) {
  auto bank = find_bank(bank_code);
  if (!bank) fail(ErrorKind::kInvalid, "Choose a bank from the list.");
  // Asked before nuban_matches, which answers a plain false for a bad length as well as for a
  // wrong check digit.
  if (account_number.size() != 10 || !all_digits(account_number)) {
    fail(ErrorKind::kInvalid, "The account number must be 10 digits.");
  }
  if (!nuban_matches(bank_code, account_number)) {
    fail(ErrorKind::kInvalid, "This account number does not belong to " + bank->name +
                                  ". Check the number and the bank.");
  }
  return *bank;
}

}  // namespace mv::domain
