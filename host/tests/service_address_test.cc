#include "service_address.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "page_scripts.h"

namespace mercavolt {
namespace {

constexpr char kBuiltIn[] = "http://127.0.0.1:8742/api/v1";
constexpr char kConfigPath[] = "/home/ada/.config/mercavolt/config.json";

struct Case {
  const char* name;
  std::vector<std::string> args;
  std::optional<std::string> config;
  // The chosen address, or empty when start-up must fail...
  std::string address;
  // ...with a message containing this.
  std::string error = "";
};

class ServiceAddress : public ::testing::TestWithParam<Case> {};

TEST_P(ServiceAddress, IsChosenOrRefused) {
  const Case& c = GetParam();
  const Result<std::string> chosen =
      choose_service_address({c.args, c.config, kConfigPath, kBuiltIn});
  if (c.error.empty()) {
    ASSERT_TRUE(chosen.ok()) << chosen.error().message;
    EXPECT_EQ(chosen.value(), c.address);
  } else {
    ASSERT_FALSE(chosen.ok()) << chosen.value();
    EXPECT_NE(chosen.error().message.find(c.error), std::string::npos) << chosen.error().message;
    EXPECT_EQ(chosen.error().message.find('\n'), std::string::npos);
    // The refused value may hold a password: messages never repeat it.
    EXPECT_EQ(chosen.error().message.find("s3cret"), std::string::npos);
  }
}

const std::string kGood = R"({"apiBaseUrl": "https://shop.example.ng/api/v1"})";

INSTANTIATE_TEST_SUITE_P(
    Sources, ServiceAddress,
    ::testing::Values(
        Case{"NothingGivenMeansBuiltIn", {}, std::nullopt, kBuiltIn},
        Case{"Option",
             {"--api-url", "http://127.0.0.1:40123/api/v1"},
             std::nullopt,
             "http://127.0.0.1:40123/api/v1"},
        Case{"OptionWithEquals",
             {"--api-url=http://localhost:9/x"},
             std::nullopt,
             "http://localhost:9/x"},
        Case{"TrailingSlashesDropped",
             {"--api-url", "https://a.ng/api/v1//"},
             std::nullopt,
             "https://a.ng/api/v1"},
        Case{"LaterOptionWins",
             {"--api-url", "http://a.ng/1", "--api-url", "http://b.ng/2"},
             std::nullopt,
             "http://b.ng/2"},
        Case{"DriverArgumentIgnored", {"--automation"}, std::nullopt, kBuiltIn},
        Case{"ConfigFile", {}, kGood, "https://shop.example.ng/api/v1"},
        Case{"OptionBeatsConfigFile",
             {"--api-url", "http://127.0.0.1:5000/api/v1"},
             kGood,
             "http://127.0.0.1:5000/api/v1"},
        Case{"EmptyConfigObject", {}, std::string("{}"), kBuiltIn},
        Case{"Ipv6Host",
             {"--api-url", "http://[::1]:8742/api/v1"},
             std::nullopt,
             "http://[::1]:8742/api/v1"},
        Case{"NoPath",
             {"--api-url", "http://127.0.0.1:8742"},
             std::nullopt,
             "http://127.0.0.1:8742"},

        Case{"OptionWithoutValue", {"--api-url"}, std::nullopt, "", "--api-url needs an address"},
        Case{"UnknownOption", {"--api-uri=http://a.ng"}, std::nullopt, "", "\"--api-uri\""},
        Case{"StrayArgument", {"http://a.ng"}, std::nullopt, "", "unknown argument"},
        Case{"OtherScheme",
             {"--api-url", "ftp://a.ng/api"},
             std::nullopt,
             "",
             "--api-url is not an http or https address"},
        Case{"NoScheme", {"--api-url", "127.0.0.1:8742/api/v1"}, std::nullopt, "", "--api-url"},
        Case{"HostOnly",
             {"--api-url", "localhost:8742"},
             std::nullopt,
             "",
             "not an http or https address"},
        Case{"Garbage", {"--api-url", "::::"}, std::nullopt, "", "--api-url is not an address"},
        Case{"Empty", {"--api-url", ""}, std::nullopt, "", "--api-url is empty"},
        Case{"Credentials",
             {"--api-url", "http://ada:s3cret@a.ng/api"},
             std::nullopt,
             "",
             "user name or password"},
        Case{"UserOnly",
             {"--api-url", "https://s3cret@a.ng/api"},
             std::nullopt,
             "",
             "user name or password"},
        Case{"NoHost", {"--api-url", "http:///api/v1"}, std::nullopt, "", "has no host"},
        Case{"PortZero", {"--api-url", "http://a.ng:0/api"}, std::nullopt, "", "port 0"},
        Case{"PortTooLarge",
             {"--api-url", "http://a.ng:70000/api"},
             std::nullopt,
             "",
             "--api-url is not an address"},
        Case{"Query", {"--api-url", "http://a.ng/api?x=1"}, std::nullopt, "", "query or fragment"},
        Case{"Fragment",
             {"--api-url", "http://a.ng/api#top"},
             std::nullopt,
             "",
             "query or fragment"},
        Case{"Space", {"--api-url", "http://a.ng/my api"}, std::nullopt, "", "spaces"},
        Case{"NotAscii",
             {"--api-url", "http://\xC3\xA9tude.ng/api"},
             std::nullopt,
             "",
             "outside printable ASCII"},

        Case{"ConfigNotJson",
             {},
             std::string("apiBaseUrl = http://a.ng"),
             "",
             std::string(kConfigPath) + ": not valid JSON"},
        Case{"ConfigEmptyFile", {}, std::string(""), "", "not valid JSON"},
        Case{"ConfigNotObject", {}, std::string(R"(["http://a.ng"])"), "", "a JSON object"},
        Case{"ConfigNotString",
             {},
             std::string(R"({"apiBaseUrl": 8742})"),
             "",
             "apiBaseUrl must be a string"},
        Case{"ConfigMisspelt",
             {},
             std::string(R"({"apiBaseURL": "http://a.ng"})"),
             "",
             "unknown setting \"apiBaseURL\""},
        Case{"ConfigBadAddress",
             {},
             std::string(R"({"apiBaseUrl": "http://ada:s3cret@a.ng"})"),
             "",
             std::string(kConfigPath) + ": apiBaseUrl has a user name or password"},
        // The option does not hide a broken file: it would fail again without the option.
        Case{"OptionDoesNotHideBrokenFile",
             {"--api-url", "http://a.ng/api"},
             std::string("{"),
             "",
             "not valid JSON"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(ServiceAddressBuiltIn, IsCheckedLikeTheOthers) {
  const Result<std::string> chosen = choose_service_address({{}, std::nullopt, kConfigPath, ""});
  ASSERT_FALSE(chosen.ok());
  EXPECT_EQ(chosen.error().message, "the built-in service address is empty");
}

TEST(BridgeScript, CarriesTheAddressAsAStringLiteral) {
  const std::string script = bridge_script("abc123", "http://a.ng/'+alert(1)+'\"\u2028");
  EXPECT_NE(script.find(R"(const apiBaseUrl = "http://a.ng/'+alert(1)+'\"\u2028";)"),
            std::string::npos)
      << script;
  EXPECT_NE(script.find("const token = 'abc123';"), std::string::npos);
  EXPECT_NE(script.find("Object.freeze({ invoke, apiBaseUrl })"), std::string::npos);
}

}  // namespace
}  // namespace mercavolt
