/*
 * Declares the readers that turn staff request bodies into domain input, which the route handlers
 * run before they open a transaction.
 */
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "features/staff/staff.h"

namespace mv::validation {

domain::NewStaff read_new_staff(const nlohmann::json& body);
domain::StaffChanges read_staff_changes(const nlohmann::json& body);
std::string read_staff_password_reset(const nlohmann::json& body);  // the new password
std::map<std::string, bool> read_permissions(const nlohmann::json& body);

}  // namespace mv::validation
