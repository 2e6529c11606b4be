// Folders and files that hold a business's records are private to the user
// the service runs as. Only what the service creates itself is given these
// modes: a folder the user chose and made already keeps the mode they gave it.
#pragma once

#include <string>

namespace mv::storage {

// Creates `path` and any missing parents, each new one 0700 whatever the
// umask. Throws std::system_error when one cannot be created, or when `path`
// exists but is not a folder.
void create_private_directories(const std::string& path);

// Creates `path` as an empty 0600 file when it does not exist yet, so that
// whatever writes to it later never leaves it readable by others, even for a
// moment. An existing file is left as it is.
void create_private_file(const std::string& path);

}  // namespace mv::storage
