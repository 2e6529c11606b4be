#include "features/business/business_requests.h"

#include <regex>

#include "validation/fields.h"

namespace mv::validation {
namespace {

// Logos and signatures are addresses the upload route handed out, or any
// address an older client stored; data: URLs are not expected here.
constexpr size_t kMaxImageAddress = 2048;

bool is_hex_colour(const nlohmann::json& v) {
  static const std::regex kColour("#[0-9A-Fa-f]{6}");
  return v.is_string() && std::regex_match(v.get<std::string>(), kColour);
}

}  // namespace

domain::BrandingChanges read_branding_changes(const nlohmann::json& body) {
  Fields f(body);
  domain::BrandingChanges c;
  c.website = f.opt_text("website", 200);
  c.contact_email = f.opt_email("contactEmail");
  c.contact_phone = f.opt_text("contactPhone", 40);
  c.logo = f.opt_text("logo", kMaxImageAddress);
  c.owner_signature = f.opt_text("ownerSignature", kMaxImageAddress);
  if (const auto* colours = f.opt_any("brandColors")) {
    bool valid = colours->is_array() && colours->size() == 3;
    for (size_t i = 0; valid && i < colours->size(); ++i) valid = is_hex_colour((*colours)[i]);
    if (valid) {
      c.brand_colors = colours->get<std::vector<std::string>>();
    } else {
      f.problem("brandColors must be a list of three colours such as #1950A0");
    }
  }
  if (body.empty()) f.problem("at least one field must be given");
  f.done();
  return c;
}

}  // namespace mv::validation
