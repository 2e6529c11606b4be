/*
 * Keeps uploaded images as files, one folder for each business under a given directory. The type
 * is told from the leading bytes, and its extension becomes part of the file name. Callers hold
 * only the bare name; reading and deleting find the file by trying the known extensions.
 */
#include "features/uploads/image_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "domain/crypto.h"
#include "storage/private_files.h"

namespace mv::features {
namespace {

// image_kind picks entries by index, so the order matters. Dropping an entry would leave files
// with that extension out of reach of read_image and forget_image.
constexpr std::array<ImageKind, 3> kKinds = {{
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"webp", "image/webp"},
}};

// Accepts exactly 24 lower-case hex digits, so a name can't hold a slash or dot and lead out of
// the folder. keep_image names files with new_id(), whose ids must keep this form to be found
// again.
bool plausible_name(const std::string& name) {
  if (name.size() != 24) return false;
  for (char c : name) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Business ids come from the database, but a folder name is checked anyway.
std::string folder_of(const std::string& dir, const std::string& business_id) {
  if (business_id.empty()) throw std::runtime_error("an image needs a business");
  for (char c : business_id) {
    bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
              c == '-' || c == '_';
    if (!ok) throw std::runtime_error("a business id that cannot name a folder");
  }
  return dir + "/" + business_id;
}

// write may take fewer bytes than asked, so the loop drops what was taken and goes on with the
// rest.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

std::optional<ImageKind> image_kind(std::string_view b) {
  if (b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return kKinds[0];
  if (b.substr(0, 3) == "\xff\xd8\xff") return kKinds[1];
  // The length check must come first: substr(8, 4) throws on a view shorter than 8 bytes. Bytes 4
  // to 7 lie between the two marks and are not compared.
  if (b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WEBP") return kKinds[2];
  return std::nullopt;
}

std::string keep_image(const std::string& dir, const std::string& business_id,
                       std::string_view bytes, const ImageKind& kind) {
  std::string folder = folder_of(dir, business_id);
  storage::create_private_directories(folder);
  std::string name = domain::new_id();
  std::string path = folder + "/" + name + "." + kind.extension;
  // A leading dot keeps a half-written file from ever matching a name.
  std::string part = folder + "/." + name + ".part";
  // O_EXCL refuses a file that already exists, and 0600 leaves it to the owner alone.
  int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot create an image file in " + folder);
  bool written = write_all(fd, bytes);
  // Flushed before the rename, so the final name doesn't appear ahead of its contents. A failed
  // write still counts as failed even if fsync succeeds.
  written = ::fsync(fd) == 0 && written;
  ::close(fd);
  // Both paths are in one folder, so the rename puts the whole file in place in one step; on
  // failure the partial file is removed.
  if (!written || ::rename(part.c_str(), path.c_str()) != 0) {
    ::unlink(part.c_str());
    throw std::runtime_error("cannot write an image file in " + folder);
  }
  return name;
}

void forget_image(const std::string& dir, const std::string& business_id, const std::string& name) {
  if (!plausible_name(name)) return;
  std::string base = folder_of(dir, business_id) + "/" + name + ".";
  // The name doesn't tell the extension, so each is tried; those that don't exist fail without
  // effect.
  for (const auto& kind : kKinds) ::unlink((base + kind.extension).c_str());
}

std::optional<StoredImage> read_image(const std::string& dir, const std::string& business_id,
                                      const std::string& name) {
  if (!plausible_name(name)) return std::nullopt;
  std::string base = folder_of(dir, business_id) + "/" + name + ".";
  for (const auto& kind : kKinds) {
    std::ifstream in(base + kind.extension, std::ios::binary);
    // Not stored under this extension, or not to be opened; the next one is tried.
    if (!in) continue;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("cannot read an image file");
    return StoredImage{std::move(bytes), kind.content_type};
  }
  return std::nullopt;
}

}  // namespace mv::features
