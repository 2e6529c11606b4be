// Bodies of the sign-in, registration and password routes.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "features/accounts/accounts.h"

namespace mv::validation {

domain::RegisterInput read_register(const nlohmann::json& body);

struct Credentials {
  std::string email;
  std::string password;
};
Credentials read_login(const nlohmann::json& body);

// refresh_session refuses the token unless it belongs to this user_id.
struct RefreshRequest {
  std::string user_id;
  std::string refresh_token;
};
RefreshRequest read_refresh(const nlohmann::json& body);

std::string read_forgot_password(const nlohmann::json& body);  // the e-mail

// The code stays text, so leading zeros survive: "004217" is not 4217.
struct CodeCheck {
  std::string email;
  std::string code;
};
CodeCheck read_verify_code(const nlohmann::json& body);

// Carries the code again even after a CodeCheck, because reset_password checks it itself in the
// transaction that changes the password.
struct PasswordReset {
  std::string email;
  std::string code;
  std::string password;
};
PasswordReset read_reset_password(const nlohmann::json& body);

struct PasswordChange {
  std::string new_password;
  // Compared with the stored hash only when present.
  std::optional<std::string> current_password;
};
PasswordChange read_change_password(const nlohmann::json& body);

}  // namespace mv::validation
