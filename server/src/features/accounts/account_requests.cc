/*
 * Turns the JSON bodies of the account routes into plain input structs. Each reader wraps the body
 * in a Fields object, asks it for the fields one by one with their length limits, and calls done()
 * after the last one, before the struct is returned.
 */
#include "features/accounts/account_requests.h"

#include "validation/fields.h"

namespace mv::validation {
namespace {

// Both the length and every character must fit: "12345" fails on its length, "12a456" on the
// letter. An empty value adds no problem of its own here.
std::string code(Fields& f, const char* name) {
  std::string c = f.text(name, 16);
  bool digits = c.size() == 6;
  for (char ch : c) digits = digits && ch >= '0' && ch <= '9';
  if (!c.empty() && !digits) {
    std::string message = name;
    message += " must be the 6-digit code";
    f.problem(message);
  }
  return c;
}

}  // namespace

domain::RegisterInput read_register(const nlohmann::json& body) {
  Fields f(body);
  domain::RegisterInput in;
  in.business_name = f.text("businessName");
  in.business_email = f.email("businessEmail");
  in.business_phone = f.text("businessPhone", 40);
  in.business_address = f.opt_text("businessAddress", 500).value_or("");
  // Falls back to "POS" when the body names no type.
  in.business_type = f.opt_one_of("businessType", {std::begin(domain::kBusinessTypes),
                                                   std::end(domain::kBusinessTypes)})
                         .value_or("POS");
  in.owner_name = f.text("ownerName");
  in.owner_email = f.email("ownerEmail");
  in.referral_code = f.opt_text("referralCode", 500).value_or("");
  f.done();
  return in;
}

Credentials read_login(const nlohmann::json& body) {
  Fields f(body);
  Credentials c;
  // Read as plain text with a length cap, not through f.email as in the other readers.
  c.email = f.text("email", 254);
  c.password = f.raw("password", 1024);
  // Tells a password that was sent empty from one that was not sent; the latter is not reported by
  // this line.
  if (f.has("password") && c.password.empty()) f.problem("password must not be empty");
  f.done();
  return c;
}

RefreshRequest read_refresh(const nlohmann::json& body) {
  Fields f(body);
  RefreshRequest r;
  r.user_id = f.text("userId", 64);
  r.refresh_token = f.text("refreshToken", 256);
  f.done();
  return r;
}

std::string read_forgot_password(const nlohmann::json& body) {
  Fields f(body);
  std::string email = f.email("email");
  f.done();
  return email;
}

CodeCheck read_verify_code(const nlohmann::json& body) {
  Fields f(body);
  CodeCheck c;
  c.email = f.email("email");
  c.code = code(f, "otp");
  f.done();
  return c;
}

PasswordReset read_reset_password(const nlohmann::json& body) {
  Fields f(body);
  PasswordReset r;
  r.email = f.email("email");
  r.code = code(f, "otp");
  r.password = f.raw("password", 1024);
  f.done();
  return r;
}

PasswordChange read_change_password(const nlohmann::json& body) {
  Fields f(body);
  PasswordChange c;
  c.new_password = f.raw("newPassword", 1024);
  c.current_password = f.opt_raw("currentPassword", 1024);
  f.done();
  return c;
}

}  // namespace mv::validation
