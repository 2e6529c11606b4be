// The cash drawer command against real files: a regular file, a FIFO with and
// without a reader, /dev/null as a character device, and a stand-in for lp
// that records what it was run with.
#include "cash_drawer.h"

#include <fcntl.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "commands/commands.h"

namespace mercavolt {
namespace {

namespace fs = std::filesystem;

// Built with an explicit size because the pulse contains a zero byte, which would cut short a
// string made from a plain char pointer.
const std::string kPulse(reinterpret_cast<const char*>(kDrawerPulse.data()), kDrawerPulse.size());

// A file that cannot be opened also yields "", so a test that expects "" must make sure the file
// exists if the difference matters.
std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class CashDrawerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the XXXXXX in place with the name it chose.
    char pattern[] = "/tmp/mercavolt-drawer-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the command and the main loop until it has replied.
  Result<Json> open_drawer(const DrawerSetup& setup, const Json& args = Json::object()) {
    // Holds the reply and also shows whether it has come. The callback refers to this function's
    // locals, which is sound because the function does not return before the reply.
    std::optional<Result<Json>> answer;
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    open_cash_drawer_command(setup)(args, [&](const Result<Json>& r) {
      answer = r;
      g_main_loop_quit(loop);
    });
    // The command may reply before the loop starts. Quitting a loop that is not running has no
    // lasting effect, so running it after that would wait forever.
    if (!answer) {
      g_main_loop_run(loop);
    }
    g_main_loop_unref(loop);
    return *answer;
  }

  static DrawerSetup device(const fs::path& path) {
    DrawerSetup setup;
    setup.printer = ReceiptPrinter{ReceiptPrinter::Kind::kDevice, path.string()};
    return setup;
  }

  fs::path dir_;
};

// One configuration text and what reading it must give: a printer, no printer, or a refusal. When
// `error` is non-empty, `kind` and `target` are not looked at.
struct SettingCase {
  const char* name;
  const char* config;
  std::optional<ReceiptPrinter::Kind> kind;  // nullopt: no printer set
  const char* target;
  const char* error;  // non-empty: the setting is refused with this in the message
};

class ReceiptPrinterSetting : public ::testing::TestWithParam<SettingCase> {};

TEST_P(ReceiptPrinterSetting, IsReadOrRefusedWithAReason) {
  const SettingCase& c = GetParam();
  const Result<std::optional<ReceiptPrinter>> read = read_receipt_printer(c.config);
  // Refusals are matched by a fragment of the message, so the wording around it can change without
  // breaking the cases.
  if (*c.error != '\0') {
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().message.find(c.error), std::string::npos) << read.error().message;
    return;
  }
  ASSERT_TRUE(read.ok()) << read.error().message;
  ASSERT_EQ(read.value().has_value(), c.kind.has_value());
  if (c.kind) {
    EXPECT_EQ(read.value()->kind, *c.kind);
    EXPECT_EQ(read.value()->target, c.target);
  }
}

using Kind = ReceiptPrinter::Kind;
// Text that is not JSON counts as having no printer and is not an error, unlike a receiptPrinter
// entry of the wrong shape. Queue names that begin with a dash or hold a slash, a space or shell
// characters are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReceiptPrinterSetting,
    ::testing::Values(
        SettingCase{"NoSetting", R"({"apiBaseUrl": "http://a.ng"})", std::nullopt, "", ""},
        SettingCase{"NullSetting", R"({"receiptPrinter": null})", std::nullopt, "", ""},
        SettingCase{"NotJson", "{", std::nullopt, "", ""},
        SettingCase{"Device", R"({"receiptPrinter": {"device": "/dev/usb/lp0"}})", Kind::kDevice,
                    "/dev/usb/lp0", ""},
        SettingCase{"Queue", R"({"receiptPrinter": {"queue": "TM-T20_ii.2"}})", Kind::kQueue,
                    "TM-T20_ii.2", ""},
        SettingCase{"RelativeDevice", R"({"receiptPrinter": {"device": "lp0"}})", std::nullopt, "",
                    "absolute path"},
        SettingCase{"BothKinds", R"({"receiptPrinter": {"device": "/dev/lp0", "queue": "a"}})",
                    std::nullopt, "", "must be"},
        SettingCase{"PlainString", R"({"receiptPrinter": "/dev/lp0"})", std::nullopt, "",
                    "must be"},
        SettingCase{"UnknownKind", R"({"receiptPrinter": {"socket": "10.0.0.9:9100"}})",
                    std::nullopt, "", "unknown setting \"socket\""},
        SettingCase{"NumberQueue", R"({"receiptPrinter": {"queue": 7}})", std::nullopt, "",
                    "queue must be a string"},
        SettingCase{"QueueLikeOption", R"({"receiptPrinter": {"queue": "-o"}})", std::nullopt, "",
                    "CUPS queue name"},
        SettingCase{"QueueWithShell", R"({"receiptPrinter": {"queue": "a;rm -rf ~"}})",
                    std::nullopt, "", "CUPS queue name"},
        SettingCase{"QueueWithSlash", R"({"receiptPrinter": {"queue": "a/b"}})", std::nullopt, "",
                    "CUPS queue name"},
        SettingCase{"EmptyQueue", R"({"receiptPrinter": {"queue": ""}})", std::nullopt, "",
                    "CUPS queue name"}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks both sides of the limit, 127 accepted and 128 refused, and that letters outside ASCII do
// not count as plain.
TEST(QueueName, AcceptsAtMost127PlainCharacters) {
  EXPECT_TRUE(is_queue_name(std::string(127, 'a')));
  EXPECT_FALSE(is_queue_name(std::string(128, 'a')));
  EXPECT_FALSE(is_queue_name("caf\xc3\xa9"));
}

TEST_F(CashDrawerTest, WithoutAPrinterSaysNoDrawerIsSetUp) {
  const Result<Json> answer = open_drawer(DrawerSetup{});
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error().message, "No cash drawer is set up.");
}

TEST_F(CashDrawerTest, AWrongSettingIsNamedAndNothingIsWritten) {
  // The printer itself is valid here, so the test shows that a setting error takes precedence over
  // it. The path does not exist beforehand, so a stray write that created the file would be seen.
  DrawerSetup setup = device(dir_ / "printer");
  setup.setting_error = "receiptPrinter device must be an absolute path";
  const Result<Json> answer = open_drawer(setup);
  ASSERT_FALSE(answer.ok());
  EXPECT_NE(answer.error().message.find("must be an absolute path"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "printer"));
}

TEST_F(CashDrawerTest, RefusesArguments) {
  // The file must exist, since a missing device is refused anyway and the test would then pass
  // without the arguments being the reason.
  std::ofstream(dir_ / "printer").close();
  const Result<Json> answer = open_drawer(device(dir_ / "printer"), Json{{"device", "/etc/x"}});
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(read_all(dir_ / "printer"), "");
}

TEST_F(CashDrawerTest, WritesExactlyThePulseToTheDeviceFile) {
  const fs::path printer = dir_ / "printer";
  // Existing content shows that the pulse is added at the end: with "earlier" in place, two runs
  // must leave it followed by two pulses, not overwritten.
  std::ofstream(printer, std::ios::binary) << "earlier";
  ASSERT_TRUE(open_drawer(device(printer)).ok());
  ASSERT_TRUE(open_drawer(device(printer)).ok());
  EXPECT_EQ(read_all(printer), "earlier" + kPulse + kPulse);
  // Pins the actual bytes, because the other checks compare against kPulse and would follow a
  // change to it. The length 5 is needed for the zero in the middle.
  EXPECT_EQ(kPulse, std::string("\x1b\x70\x00\x19\xfa", 5));
}

TEST_F(CashDrawerTest, WritesToACharacterDevice) {
  EXPECT_TRUE(open_drawer(device("/dev/null")).ok());
}

TEST_F(CashDrawerTest, WritesToAFifoThatIsRead) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The reader is opened first so that the command finds the FIFO being read. O_NONBLOCK lets this
  // open return although there is no writer yet.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_TRUE(open_drawer(device(fifo)).ok());
  char got[16] = {};
  // The pulse waits in the pipe after the command has finished, because the reading end is still
  // open. The buffer is larger than the pulse, so extra bytes would show up.
  const ssize_t n = read(reader, got, sizeof got);
  close(reader);
  EXPECT_EQ(std::string(got, n > 0 ? n : 0), kPulse);
}

struct RefusedDevice {
  const char* name;
  const char* path;  // inside the test folder; "" for the folder itself
  const char* error;
};

// CashDrawerTest is already a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class CashDrawerRefusal : public CashDrawerTest,
                          public ::testing::WithParamInterface<RefusedDevice> {};

TEST_P(CashDrawerRefusal, AnswersAnErrorWithoutWaitingOrCreating) {
  // Made for each case, though just one names it. It has no reader, so a blocking open for writing
  // would hang the test instead of failing it.
  ASSERT_EQ(mkfifo((dir_ / "unread-fifo").c_str(), 0600), 0);
  const fs::path path = dir_ / GetParam().path;
  // Compared again after the call: a missing path must not have been created, and the FIFO and the
  // folder must not have been removed.
  const bool existed = fs::exists(path);
  const Result<Json> answer = open_drawer(device(path));
  ASSERT_FALSE(answer.ok());
  EXPECT_NE(answer.error().message.find(GetParam().error), std::string::npos)
      << answer.error().message;
  EXPECT_EQ(fs::exists(path), existed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CashDrawerRefusal,
    ::testing::Values(RefusedDevice{"Missing", "no-such-printer", "No such file"},
                      RefusedDevice{"FifoNobodyReads", "unread-fifo", "nothing is listening"},
                      RefusedDevice{"Folder", "", "cannot open the cash drawer"}),
    [](const auto& info) { return std::string(info.param.name); });

class CashDrawerQueue : public CashDrawerTest {
 protected:
  // A stand-in for lp: records its arguments and the bytes it was fed, and
  // fails with a message when asked to.
  DrawerSetup queue(const std::string& name, bool fail = false) {
    const fs::path lp = dir_ / "lp";
    std::ofstream script(lp);
    // The script writes its arguments one per line to `args` and its standard input to `fed`. When
    // told to fail it does so after reading its input, so the pulse has been taken in by then.
    script << "#!/bin/sh\n"
           << "printf '%s\\n' \"$@\" > '" << (dir_ / "args").string() << "'\n"
           << "cat > '" << (dir_ / "fed").string() << "'\n"
           << (fail ? "echo 'lp: The printer or class does not exist.' >&2; exit 1\n" : "");
    // Closed before use so that the whole script is on disk and no longer open for writing when it
    // is run.
    script.close();
    fs::permissions(lp, fs::perms::owner_all);
    DrawerSetup setup;
    setup.printer = ReceiptPrinter{ReceiptPrinter::Kind::kQueue, name};
    setup.lp_program = lp.string();
    return setup;
  }
};

TEST_F(CashDrawerQueue, FeedsThePulseToLpAsARawJob) {
  ASSERT_TRUE(open_drawer(queue("TM-T20")).ok());
  // One argument per line shows how they were split: the queue name is a separate argument after
  // -d, and raw follows -o.
  EXPECT_EQ(read_all(dir_ / "args"), "-d\nTM-T20\n-o\nraw\n");
  EXPECT_EQ(read_all(dir_ / "fed"), kPulse);
}

TEST_F(CashDrawerQueue, PassesOnWhatLpSaysWhenItFails) {
  const Result<Json> answer = open_drawer(queue("Gone", /*fail=*/true));
  ASSERT_FALSE(answer.ok());
  // The message must carry both the queue's name and what lp wrote to its standard error.
  EXPECT_NE(answer.error().message.find("Gone"), std::string::npos);
  EXPECT_NE(answer.error().message.find("does not exist"), std::string::npos);
}

TEST_F(CashDrawerQueue, SaysSoWhenLpIsMissing) {
  DrawerSetup setup = queue("TM-T20");
  // Replaces the working script's path with one that does not exist, so starting the program is
  // what fails, and the message must name the package to install.
  setup.lp_program = (dir_ / "no-lp-here").string();
  const Result<Json> answer = open_drawer(setup);
  ASSERT_FALSE(answer.ok());
  EXPECT_NE(answer.error().message.find("cups-client"), std::string::npos);
}

}  // namespace
}  // namespace mercavolt
