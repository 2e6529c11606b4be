#include <gtest/gtest.h>

#include "commands/commands.h"

namespace mercavolt {
namespace {

struct AddressCase {
  const char* address;
  bool opened;
};

class OpenableAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(OpenableAddress, MatchesThePattern) {
  EXPECT_EQ(is_openable_address(GetParam().address), GetParam().opened) << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, OpenableAddress,
    ::testing::Values(AddressCase{"https://mercavolt.ng/pricing", true},
                      AddressCase{"http://127.0.0.1:8742/", true},
                      AddressCase{"https://", false},   // nothing after the prefix
                      AddressCase{"https://a", false},  // a word character but nothing more
                      AddressCase{"https://ab", true}, AddressCase{"https://a/", true},
                      AddressCase{"https:// example.com", false},  // no word character first
                      AddressCase{"https://-x.com", false},
                      AddressCase{"https://_x", true},               // "_" is a word character
                      AddressCase{"https://\xC3\xA9tude.ng", true},  // so are letters of any script
                      AddressCase{"https://a\nb", false},  // "." never matches a line break
                      AddressCase{"https://ab\n", true},
                      AddressCase{"mailto:ab", true},  // one word character and one more
                      AddressCase{"mailto:a@b.ng", true}, AddressCase{"mailto:a", false},
                      AddressCase{"mailto:@b.ng", false}, AddressCase{"tel:08012345678", true},
                      AddressCase{"tel:+2348012345678", false},  // "+" is not a word character
                      AddressCase{"ftp://files.example.com", false},
                      AddressCase{"file:///etc/passwd", false},
                      AddressCase{"javascript:alert(1)", false},
                      AddressCase{"HTTPS://EXAMPLE.COM", false},  // the prefix is case-sensitive
                      AddressCase{" https://example.com", false}, AddressCase{"", false},
                      AddressCase{"https://\xFF\xFE", false}));  // not UTF-8

}  // namespace
}  // namespace mercavolt
