// The data directory holds every business's records: what the service creates
// there is private to its user, whatever the umask, and a folder the user
// chose and made already keeps the mode they gave it.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "test_support.h"

namespace mv::test {
namespace {

namespace fs = std::filesystem;

using DataDirModes = ServiceTest;

unsigned mode_of(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

// Sets the umask for the life of a test, as a shell with a permissive one would.
// A write that also mails: the new business's owner gets their password.
void register_shop(Client& api, const std::string& tag) {
  Reply r = api.post("/api/v1/business/register", {{"businessName", "Shop " + tag},
                                                   {"businessEmail", "shop@" + tag + ".ng"},
                                                   {"businessPhone", "0803 000 0000"},
                                                   {"businessAddress", "1 Market Road"},
                                                   {"businessType", "POS"},
                                                   {"ownerName", "Owner " + tag},
                                                   {"ownerEmail", "owner@" + tag + ".ng"}});
  EXPECT_EQ(r.status, 201) << r.raw;
}

class Umask {
 public:
  explicit Umask(mode_t mask) : saved_(::umask(mask)) {}
  ~Umask() { ::umask(saved_); }
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;

 private:
  mode_t saved_;
};

TEST_F(DataDirModes, AnExistingFolderKeepsItsModeAndTheDatabaseFilesArePrivate) {
  if (on_postgres()) GTEST_SKIP() << "about the SQLite database files in the data directory";
  Umask permissive(022);
  std::string shared = dir_->path() + "/chosen";
  fs::create_directory(shared);
  ::chmod(shared.c_str(), 0750);
  restart([&](app::Options& o) { o.data_dir = shared; });
  register_shop(*api_, "modes");  // writes through the log, so -wal and -shm exist

  EXPECT_EQ(mode_of(shared), 0750u);
  std::string db = service_->database_path();
  for (const std::string& file : {db, db + "-wal", db + "-shm"}) {
    ASSERT_TRUE(fs::exists(file)) << file;
    EXPECT_EQ(mode_of(file), 0600u) << file;
  }
  EXPECT_EQ(mode_of(service_->outbox_dir()), 0700u);
  ASSERT_FALSE(fs::is_empty(service_->outbox_dir()));
  for (const auto& mail : fs::directory_iterator(service_->outbox_dir())) {
    EXPECT_EQ(mode_of(mail.path().string()), 0600u) << mail.path();
  }
}

TEST_F(DataDirModes, FoldersTheServiceCreatesArePrivateEvenUnderAPermissiveUmask) {
  if (on_postgres()) GTEST_SKIP() << "about the SQLite database files in the data directory";
  Umask permissive(0);
  std::string home = dir_->path() + "/home";
  fs::create_directory(home);
  ::chmod(home.c_str(), 0755);
  std::string data = home + "/shop/data/";  // a trailing slash, as a shell completes it
  restart([&](app::Options& o) { o.data_dir = data; });
  register_shop(*api_, "fresh");

  for (const std::string& folder : {home + "/shop", home + "/shop/data"}) {
    EXPECT_EQ(mode_of(folder), 0700u) << folder;
  }
  EXPECT_EQ(mode_of(home), 0755u);
  EXPECT_EQ(mode_of(service_->outbox_dir()), 0700u);
  EXPECT_EQ(mode_of(service_->database_path()), 0600u);
}

TEST_F(DataDirModes, ADataDirThatIsAFileIsRefusedAtStart) {
  std::string file = dir_->path() + "/not-a-folder";
  std::ofstream(file) << "x";
  service_.reset();
  options_.data_dir = file;
  EXPECT_THROW(app::Service(options_, &clock_), std::exception);
}

}  // namespace
}  // namespace mv::test
