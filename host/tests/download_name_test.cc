#include "download_name.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace mercavolt {
namespace {

TEST(DownloadName, KeepsOnlyAPlainFileName) {
  const std::pair<std::string, std::string> cases[] = {
      {"receipt-PENDING-1718000000000.pdf", "receipt-PENDING-1718000000000.pdf"},
      {"Sales report (June).xlsx", "Sales report (June).xlsx"},
      {"../../.bashrc", "bashrc"},
      {"/etc/cron.d/job", "job"},
      {"..\\..\\evil.exe", "evil.exe"},
      {"..", "download"},
      {"", "download"},
      {".hidden", "hidden"},
      {"a\nb\tc\x7f.pdf", "abc.pdf"},
      {"  spaced.pdf  ", "spaced.pdf"},
      {"re\xC3\xA7u.pdf", "re\xC3\xA7u.pdf"},
  };
  for (const auto& [suggested, expected] : cases) {
    EXPECT_EQ(safe_download_name(suggested).string(), expected) << suggested;
  }
}

TEST(DownloadName, CutsLongNamesOnACharacterBoundary) {
  std::string name;
  for (int i = 0; i < 150; ++i) {
    name += "\xC3\xA9";  // two bytes each
  }
  const std::string cut = safe_download_name(name).string();
  EXPECT_LE(cut.size(), 200u);
  EXPECT_EQ(cut.size() % 2, 0u);
}

TEST(DownloadName, NeverReplacesAnEarlierFile) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "mv-downloads-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const std::filesystem::path dir(tmpl);
  EXPECT_EQ(unique_destination(dir, "r.pdf"), dir / "r.pdf");
  std::ofstream(dir / "r.pdf") << "1";
  EXPECT_EQ(unique_destination(dir, "r.pdf"), dir / "r (1).pdf");
  std::ofstream(dir / "r (1).pdf") << "2";
  EXPECT_EQ(unique_destination(dir, "r.pdf"), dir / "r (2).pdf");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace mercavolt
