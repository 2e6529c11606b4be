// A strict reader of multipart/form-data bodies as browsers send them: the
// boundary from the Content-Type, parts with short headers, a closing
// boundary. Anything it does not expect is refused rather than guessed at.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mv::validation {

struct FormPart {
  std::string name;       // from Content-Disposition
  std::string_view data;  // into the body the part was read from
};

// The parts of `body`, or DomainError (400) saying what is wrong with it.
// At most `max_parts` parts are read; one more is refused.
std::vector<FormPart> read_form(const std::optional<std::string>& content_type,
                                std::string_view body, size_t max_parts);

}  // namespace mv::validation
