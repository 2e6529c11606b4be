#include "file_table.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <set>
#include <string>
#include <vector>

namespace mercavolt {
namespace {

// A small table built the way the generator builds the real one.
class Table {
 public:
  void add(std::string path, const std::string& content) {
    std::string& packed =
        storage_.emplace_back(BrotliEncoderMaxCompressedSize(content.size()) + 16, '\0');
    size_t size = packed.size();
    EXPECT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, content.size(),
                                      reinterpret_cast<const uint8_t*>(content.data()), &size,
                                      reinterpret_cast<uint8_t*>(packed.data())));
    packed.resize(size);
    const std::string& key = paths_.emplace_back(std::move(path));
    files_.push_back({key, reinterpret_cast<const unsigned char*>(packed.data()), packed.size(),
                      content.size()});
  }
  std::span<const EmbeddedFile> files() const { return files_; }

 private:
  std::list<std::string> storage_;  // stable addresses
  std::list<std::string> paths_;
  std::vector<EmbeddedFile> files_;
};

Table interface_table() {
  Table t;
  t.add("/index.html", "<!doctype html><title>Mercavolt</title>");
  t.add("/assets/index-abc123.js", "console.log('app')");
  t.add("/assets/index-abc123.css", "body{}");
  t.add("/favicon.svg", "<svg/>");
  t.add("/reports.html", "reports page");
  t.add("/help/index.html", "help index");
  return t;
}

struct LookupCase {
  const char* request;
  const char* served;
  bool fell_back;
};

class FileLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(FileLookup, ServesTheFileThePathNamesElseTheInterfaceDocument) {
  const Table table = interface_table();
  const LookupCase& c = GetParam();
  const Lookup found = find_file(table.files(), c.request);
  ASSERT_NE(found.file, nullptr);
  EXPECT_EQ(found.file->path, c.served);
  EXPECT_EQ(found.fell_back, c.fell_back);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FileLookup,
    ::testing::Values(LookupCase{"", "/index.html", false}, LookupCase{"/", "/index.html", false},
                      LookupCase{"/index.html", "/index.html", false},
                      LookupCase{"/assets/index-abc123.js", "/assets/index-abc123.js", false},
                      LookupCase{"assets/index-abc123.css", "/assets/index-abc123.css", false},
                      LookupCase{"/favicon.svg", "/favicon.svg", false},
                      LookupCase{"/reports", "/reports.html", false},  // path + ".html"
                      LookupCase{"/help", "/help/index.html", false},  // path + "/index.html"
                      LookupCase{"/customers/42/edit", "/index.html", true},  // in-page address
                      LookupCase{"/assets/index-gone.js", "/index.html",
                                 true},  // stale asset: logged
                      LookupCase{"/help/", "/index.html", true},
                      LookupCase{"//favicon.svg", "/index.html", true},  // only one "/" is stripped
                      LookupCase{"/INDEX.HTML", "/index.html", true}));  // paths are case-sensitive

TEST(FileLookupWithoutIndex, FindsNothingForUnknownPaths) {
  Table table;
  table.add("/assets/app.js", "x");
  EXPECT_EQ(find_file(table.files(), "/").file, nullptr);
  EXPECT_EQ(find_file(table.files(), "/page").file, nullptr);
  EXPECT_NE(find_file(table.files(), "/assets/app.js").file, nullptr);
}

TEST(ContentType, FollowsTheExtension) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/index.html", "text/html"},
      {"/assets/index-abc.js", "text/javascript"},
      {"/assets/index-abc.css", "text/css"},
      {"/favicon.svg", "image/svg+xml"},
      {"/assets/logo-x.png", "image/png"},
      {"/assets/inter-latin.woff2", "font/woff2"},
      {"/LOGO.PNG", "image/png"},
      {"/data.bin", "application/octet-stream"},
      {"/noextension", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) {
    EXPECT_EQ(content_type_for(path), type) << path;
  }
}

TEST(Decompress, RestoresTheBytesAndRejectsCorruptData) {
  Table table;
  std::string binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  table.add("/logo.png", binary);
  Result<std::string> out = decompress(table.files()[0]);
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(out.value(), binary);

  const unsigned char junk[] = {0x1b, 0xff, 0x00, 0x12, 0x34};
  const EmbeddedFile corrupt{"/bad.js", junk, sizeof junk, 100};
  EXPECT_FALSE(decompress(corrupt).ok());
}

std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The table in the executable must be exactly the interface in dist/: a
// build that forgot to regenerate it would ship a stale interface.
TEST(GeneratedTable, HoldsEveryFileOfDistUnchanged) {
  const std::filesystem::path dist(MERCAVOLT_DIST_DIR);
  std::set<std::string> on_disk;
  for (const auto& item : std::filesystem::recursive_directory_iterator(dist)) {
    if (item.is_regular_file()) {
      on_disk.insert("/" + std::filesystem::relative(item.path(), dist).generic_string());
    }
  }
  std::set<std::string> embedded;
  for (const EmbeddedFile& f : embedded_files()) {
    embedded.insert(std::string(f.path));
    Result<std::string> content = decompress(f);
    ASSERT_TRUE(content.ok()) << f.path;
    EXPECT_EQ(content.value(), read_file(dist / std::string(f.path).substr(1))) << f.path;
    EXPECT_LT(f.compressed_size, f.size + 16) << f.path;
  }
  EXPECT_EQ(embedded, on_disk);
  EXPECT_TRUE(embedded.contains("/index.html"));
}

}  // namespace
}  // namespace mercavolt
