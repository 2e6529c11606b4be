/*
 * Turns a JSON body into a checked new payment method, and checks the body that marks a method as
 * default. Problems are gathered on a Fields reader while members are read, and done() raises them
 * together, so it has to come after the last check.
 */
#include "features/payment_methods/payment_method_requests.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "domain/errors.h"
#include "features/wallet/banks.h"
#include "validation/fields.h"

namespace mv::validation {
namespace {

struct Member {
  const char* name;
  bool required;
  size_t max_len;
};

// The details each kind keeps, in form order.
const std::vector<Member>& members_of(const std::string& type) {
  static const std::map<std::string, std::vector<Member>> kMembers = {
      {"nigerian_bank",
       {{"bankCode", true, 10},
        {"bankName", false, 100},
        {"accountNumber", true, 10},
        {"accountName", false, 200}}},
      {"international_bank",
       {{"bankName", true, 100},
        {"accountName", true, 200},
        {"iban", false, 34},
        {"swiftCode", false, 11}}},
      {"tag_payment", {{"appName", true, 60}, {"tagName", true, 60}}},
      {"wallet", {{"walletType", false, 30}, {"network", false, 30}, {"walletAddress", true, 200}}},
      {"custom", {{"instruction", false, 1000}}},
  };
  // at() throws for a type without an entry, so each kind that payment_kinds() offers needs one in
  // this table.
  return kMembers.at(type);
}

std::map<std::string, std::string> read_details(const std::string& type,
                                                const nlohmann::json& object, Fields& outer) {
  std::map<std::string, std::string> out;
  Fields f(object);
  for (const Member& m : members_of(type)) {
    auto v = m.required ? std::optional<std::string>(f.text(m.name, m.max_len))
                        : f.opt_text(m.name, m.max_len);
    // Empty texts are dropped, so an optional detail left blank has no key at all.
    if (v && !v->empty()) out[m.name] = *v;
  }
  try {
    // Problems in the details are caught and handed to the outer reader, so they are reported
    // along with those of the body around them.
    f.done();
  } catch (const domain::DomainError& e) {
    for (const auto& message : e.messages()) outer.problem("fields." + message);
  }
  return out;
}

}  // namespace

domain::NewPaymentMethod read_new_payment_method(const nlohmann::json& body) {
  Fields f(body);
  domain::NewPaymentMethod in;
  in.type = f.one_of("type", domain::payment_kinds());
  std::string currency = f.opt_text("currency", 10).value_or("");
  std::transform(currency.begin(), currency.end(), currency.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  // An empty currency passes, since all_of holds for no characters; "ngn" has already become "NGN"
  // here.
  if (!std::all_of(currency.begin(), currency.end(),
                   [](unsigned char c) { return std::isalnum(c) != 0; })) {
    f.problem("currency must be a code such as NGN");
  }
  in.currency = currency;
  in.is_default = f.opt_bool("isDefault").value_or(false);
  const nlohmann::json* details = f.opt_any("fields");
  if (details && !details->is_object()) f.problem("fields must be an object");
  if (!in.type.empty()) {
    static const nlohmann::json kEmpty = nlohmann::json::object();
    // Missing details are read as an empty object, so the required members are still checked.
    in.fields = read_details(in.type, details && details->is_object() ? *details : kEmpty, f);
  }
  f.done();
  // Runs after done(), once the bank code and account number have passed their own checks.
  if (in.type == "nigerian_bank") {
    // The bank's own name, whatever the client showed.
    auto bank = domain::check_account(in.fields["bankCode"], in.fields["accountNumber"]);
    in.fields["bankName"] = bank.name;
  }
  return in;
}

void read_payment_method_change(const nlohmann::json& body) {
  Fields f(body);
  auto is_default = f.opt_bool("isDefault");
  // A missing isDefault fails here just as false does, because an empty optional never equals
  // true.
  if (is_default != true)
    f.problem("isDefault must be true: the only change is marking the default");
  f.done();
}

}  // namespace mv::validation
