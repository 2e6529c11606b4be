// Mail through a real SMTP server on loopback (aiosmtpd's debugging handler,
// Debian's python3-aiosmtpd, run with the system's Python), and what happens
// when that server is gone.
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "domain/crypto.h"
#include "features/staff/user_repo.h"
#include "storage/store.h"
#include "test_support.h"

namespace mv::test {
namespace {

// Binding to port 0 makes the kernel pick an unused port, which getsockname then reads back. The
// socket is closed before returning so that the SMTP server can bind the same number.
int free_port() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  bool bound = bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
               getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0;
  close(s);
  return bound ? ntohs(a.sin_port) : 0;  // 0: the server start below fails
}

// True once something listens on the loopback port. The connection is closed at once without
// sending any SMTP.
bool accepts(int port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs the server as a child whose output goes to a log file, so the log doubles as the inbox: the
// test finds the delivered mail, and the password in it, by reading that file.
TEST(SmtpMail, MessagesGoToTheSmtpServerAndAFailedDeliveryChangesNothing) {
  domain::init_crypto();
  domain::use_cheap_password_hashing_in_tests();
  TempDir dir;
  std::string log = dir.path() + "/smtp.log";
  int smtp_port = free_port();
  pid_t smtp = fork();
  if (smtp == 0) {
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    std::string addr = "127.0.0.1:" + std::to_string(smtp_port);
    // -u turns off Python's buffering, so a message shows in the log as soon as it is printed; -n
    // keeps aiosmtpd from switching to another user, which needs root.
    execl("/usr/bin/python3", "python3", "-u", "-m", "aiosmtpd", "-n", "-l", addr.c_str(),
          static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit ends the child without running the test program's exit
    // handlers or flushing its copied buffers.
    _exit(127);
  }
  // Waits for it to listen (Python starts slowly on a busy machine), or to
  // have exited.
  for (int i = 0; i < 1200 && !accepts(smtp_port); ++i) {
    if (waitpid(smtp, nullptr, WNOHANG) == smtp) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  // Not started (python3-aiosmtpd missing?): a failure, never a skip.
  ASSERT_TRUE(accepts(smtp_port)) << "the SMTP server did not start (is python3-aiosmtpd "
                                     "installed?): "
                                  << read_file(log);

  // Declared before the service, so it is destroyed after it and the database outlives its user.
  std::unique_ptr<TestDatabase> db;
  if (on_postgres()) db = std::make_unique<TestDatabase>();
  app::Options o;
  o.data_dir = dir.path() + "/data";
  if (db) o.database_url = db->url();
  o.port = 0;
  o.smtp = mail::SmtpSettings{"smtp://127.0.0.1:" + std::to_string(smtp_port),
                              "no-reply@mercavolt.test", "", ""};
  app::Service service(o);
  Client api(service.start());
  json body = {{"businessName", "Mail Shop"},
               {"businessEmail", "shop@mail.ng"},
               {"businessPhone", "1"},
               {"ownerName", "Ify"},
               {"ownerEmail", "ify@mail.ng"}};
  Reply r = api.post("/api/v1/business/register", body);
  ASSERT_EQ(r.status, 201) << r.raw;
  // Polls for up to about 30 seconds (1500 waits of 20 ms), since the mail may reach the log after
  // the reply.
  for (int i = 0; i < 1500 && read_file(log).find("Temporary password") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::string received = read_file(log);
  EXPECT_NE(received.find("To: ify@mail.ng"), std::string::npos) << received;
  std::string password = mail_field(received, "Temporary password");
  EXPECT_EQ(password.size(), 12u);
  // With SMTP configured, nothing may land in the outbox folder as well.
  EXPECT_EQ(count_mail(service.outbox_dir()), 0);
  EXPECT_EQ(
      api.post("/api/v1/auth/login", {{"email", "ify@mail.ng"}, {"password", password}}).status,
      200);

  // With the mail server gone, registering fails as a whole: no account
  // whose password nobody received.
  kill(smtp, SIGTERM);
  // Waiting for the exit makes sure the port is closed before the next registration tries to send.
  waitpid(smtp, nullptr, 0);
  body["ownerEmail"] = "second@mail.ng";
  Reply down = api.post("/api/v1/business/register", body);
  EXPECT_EQ(down.status, 503) << down.raw;
  // Starts as true, so the check below passes only if the lookup really ran and found no account.
  bool stored = true;
  service.store().read([&](storage::Tx& tx) {
    stored = tx.get<storage::UserRepo>().find_by_email("second@mail.ng").has_value();
  });
  EXPECT_FALSE(stored);
}

}  // namespace
}  // namespace mv::test
