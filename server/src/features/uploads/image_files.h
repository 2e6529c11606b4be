// Uploaded images on disk: DIR/<business id>/<name>.<png|jpg|webp>, where
// DIR is the service's upload folder. A name is 24 random hexadecimal
// characters; anything else asked for is simply not there, so no request can
// reach outside its business's folder.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mv::features {

inline constexpr size_t kMaxImageBytes = size_t{2} * 1024 * 1024;

struct ImageKind {
  const char* extension;
  const char* content_type;
};

// PNG, JPEG or WebP by their first bytes; none for anything else, whatever it
// is called or claims to be.
std::optional<ImageKind> image_kind(std::string_view bytes);

// Keeps `bytes` under a new random name and returns the name. The file
// appears whole or not at all (written aside, then renamed). Throws
// std::runtime_error when it cannot be written.
std::string keep_image(const std::string& dir, const std::string& business_id,
                       std::string_view bytes, const ImageKind& kind);
void forget_image(const std::string& dir, const std::string& business_id, const std::string& name);

struct StoredImage {
  std::string bytes;
  const char* content_type;
};
// None when the business keeps no image of that name.
std::optional<StoredImage> read_image(const std::string& dir, const std::string& business_id,
                                      const std::string& name);

}  // namespace mv::features
