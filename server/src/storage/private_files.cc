#include "storage/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

namespace mv::storage {
namespace fs = std::filesystem;

void create_private_directories(const std::string& path) {
  fs::path target = fs::path(path).lexically_normal();
  if (!target.has_filename() && target.has_parent_path()) target = target.parent_path();
  std::vector<fs::path> missing;
  for (fs::path p = target; !p.empty() && !fs::exists(p); p = p.parent_path()) {
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), 0700) == 0) {
      // mkdir's mode passes through the umask, which may take more away.
      ::chmod(it->c_str(), 0700);
    } else if (errno != EEXIST) {
      throw std::system_error(errno, std::generic_category(),
                              "cannot create the folder " + it->string());
    }
  }
  if (!fs::is_directory(target)) {
    throw std::system_error(ENOTDIR, std::generic_category(), path + " is not a folder");
  }
}

void create_private_file(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  // Anything but a new file (it exists, or cannot be made) is left to the
  // caller's own open, which reports it in its own terms.
  if (fd < 0) return;
  ::fchmod(fd, 0600);
  ::close(fd);
}

}  // namespace mv::storage
