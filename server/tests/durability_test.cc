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

#include "spawned_service.h"
#include "test_support.h"

namespace mv::test {
namespace {

// Starts the service on a free port (on `db` when the tests run on
// PostgreSQL).
RunningService spawn(const std::string& data_dir, const TestDatabase* db) {
  std::vector<std::string> args = {"--data-dir", data_dir};
  for (auto& a : storage_args(data_dir, db)) args.push_back(std::move(a));
  return spawn_service(args);
}

TEST(Durability, EveryAcknowledgedWriteSurvivesAKillDuringABurst) {
  TempDir dir;
  std::unique_ptr<TestDatabase> db;
  if (on_postgres()) db = std::make_unique<TestDatabase>();
  // Plain variables, not a structured binding: the writers capture the port.
  RunningService first = spawn(dir.path(), db.get());
  const pid_t pid = first.pid;
  const int port = first.port;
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
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  killed = true;
  for (auto& t : writers) t.join();
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_GE(acknowledged.size(), 20u);

  RunningService second = spawn(dir.path(), db.get());
  Client again(second.port);
  Reply login = again.post("/api/v1/auth/login", {{"email", "owner@crash.ng"}, {"password", pwd}});
  ASSERT_EQ(login.status, 200);
  Reply all = again.get("/api/v1/categories/business", login.body["data"]["accessToken"]);
  ASSERT_EQ(all.status, 200);
  std::set<std::string> stored;
  for (const auto& c : all.body) stored.insert(c["name"].get<std::string>());
  size_t missing = 0;
  for (const auto& name : acknowledged) missing += stored.count(name) == 0;
  EXPECT_EQ(missing, 0u) << "of " << acknowledged.size() << " acknowledged writes";
  EXPECT_TRUE(stop_service(second)) << "the restarted service did not stop cleanly";
}

}  // namespace
}  // namespace mv::test
