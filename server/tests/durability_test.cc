// The real binary, killed with SIGKILL in the middle of a burst of writes:
// after a restart every write that was answered 2xx is there.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

namespace mv::test {
namespace {

// The link leads to the running test binary, so the service is found beside it whatever the
// working directory. Both programs must therefore be built into the same folder.
std::string server_binary() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "mercavolt-server")
      .string();
}

// Starts the service on a free port (on `db` when the tests run on
// PostgreSQL); returns its pid and port.
std::pair<pid_t, int> spawn(const std::string& data_dir, const TestDatabase* db) {
  std::vector<std::string> args = {server_binary(), "--data-dir", data_dir, "--port", "0"};
  for (auto& a : storage_args(data_dir, db)) args.push_back(std::move(a));
  // execv needs a null-terminated array of pointers. These point into the strings of args, so args
  // must be complete before this step and stay unchanged until the exec.
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe");
  pid_t pid = fork();
  // The child sends its standard output into the pipe and becomes the service. If execv fails,
  // _exit leaves without running the exit handlers copied from the test process.
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The parent must drop its own write end, or the read below would never see end of file when the
  // child dies early, and the test would hang.
  close(out[1]);
  std::string text;
  char buf[256];
  // One read may return only part of the line, so pieces are collected until a newline or end of
  // file.
  while (text.find('\n') == std::string::npos) {
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  close(out[0]);
  auto at = text.find("127.0.0.1:");
  if (at == std::string::npos) throw std::runtime_error("service did not start: " + text);
  // The address prefix is 10 characters long, and stoi stops at the first non-digit after the
  // port.
  int port = std::stoi(text.substr(at + 10));
  return {pid, port};
}

TEST(Durability, EveryAcknowledgedWriteSurvivesAKillDuringABurst) {
  TempDir dir;
  std::unique_ptr<TestDatabase> db;
  if (on_postgres()) db = std::make_unique<TestDatabase>();
  // Plain variables, not a structured binding: the writers capture the port.
  const auto [pid, bound] = spawn(dir.path(), db.get());
  const int port = bound;
  Client api(port);
  Reply reg = api.post("/api/v1/business/register", {{"businessName", "Crash Test"},
                                                     {"businessEmail", "crash@test.ng"},
                                                     {"businessPhone", "1"},
                                                     {"ownerName", "Owner"},
                                                     {"ownerEmail", "owner@crash.ng"}});
  ASSERT_EQ(reg.status, 201) << reg.raw;
  std::string pwd =
      mail_field(latest_mail(dir.path() + "/outbox", "owner@crash.ng"), "Temporary password");
  Reply in = api.post("/api/v1/auth/login", {{"email", "owner@crash.ng"}, {"password", pwd}});
  ASSERT_EQ(in.status, 200);
  std::string token = in.body["data"]["accessToken"];
  // A session on the mailed password may only replace it.
  ASSERT_EQ(
      api.post("/api/v1/users/change-password", {{"newPassword", kStrongPassword}}, token).status,
      200);
  pwd = kStrongPassword;

  std::mutex mutex;
  std::vector<std::string> acknowledged;
  // Shared by all the writers, so no two requests carry the same category name.
  std::atomic<int> counter{0};
  std::atomic<bool> killed{false};
  std::vector<std::thread> writers;
  writers.reserve(4);
  for (int w = 0; w < 4; ++w) {
    writers.emplace_back([&, w] {
      Client c(port);
      while (!killed) {
        std::string name = "w" + std::to_string(w) + "-" + std::to_string(counter++);
        Reply r = c.post("/api/v1/categories/business", {{"name", name}}, token);
        // Only a 201 counts as acknowledged. A write stored just before the kill whose answer got
        // lost is not recorded, which is why the final check runs in one direction only.
        if (r.status == 201) {
          std::lock_guard<std::mutex> lock(mutex);
          acknowledged.push_back(name);
        }
      }
    });
  }
  // Kill once a good number of writes went through, while they keep coming.
  for (int i = 0; i < 3000; ++i) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (acknowledged.size() >= 200) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // SIGKILL cannot be caught, so the service gets no chance to flush or close anything. The
  // writers are told to stop only after the process is gone, which keeps requests in flight at the
  // moment of death.
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  killed = true;
  // After the joins nobody else touches the list, so it is read below without the lock.
  for (auto& t : writers) t.join();
  // Proves that the service was still running when the signal came. The floor of 20 lets a slow
  // machine miss the target of 200 but fails a run with too few writes to mean anything.
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_GE(acknowledged.size(), 20u);

  // Same data directory and database, but a newly chosen port, so a new client is needed. Signing
  // in also shows that the changed password survived.
  auto [pid2, port2] = spawn(dir.path(), db.get());
  Client again(port2);
  Reply login = again.post("/api/v1/auth/login", {{"email", "owner@crash.ng"}, {"password", pwd}});
  ASSERT_EQ(login.status, 200);
  Reply all = again.get("/api/v1/categories/business", login.body["data"]["accessToken"]);
  ASSERT_EQ(all.status, 200);
  std::set<std::string> stored;
  for (const auto& c : all.body) stored.insert(c["name"].get<std::string>());
  size_t missing = 0;
  // Adds one for each acknowledged name that is not stored; extra stored names are fine.
  for (const auto& name : acknowledged) missing += stored.count(name) == 0;
  EXPECT_EQ(missing, 0u) << "of " << acknowledged.size() << " acknowledged writes";
  // SIGTERM, unlike the kill above, asks for an orderly stop, which must end with exit code 0.
  kill(pid2, SIGTERM);
  waitpid(pid2, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace mv::test
