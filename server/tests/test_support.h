// A real service on a free loopback port with a fresh data directory, and a
// small JSON client for it. Time can be moved forward through `clock`.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/service.h"
#include "domain/clock.h"

namespace mv::test {

using nlohmann::json;

// clang-tidy 14 takes the implicit noexcept moves of the json-holding structs
// below for ones that may throw; nlohmann::json moves without throwing.
struct Reply {     // NOLINT(bugprone-exception-escape)
  int status = 0;  // 0: no answer at all
  json body;
  std::string raw;
  std::map<std::string, std::string> headers;
};

struct Session {  // NOLINT(bugprone-exception-escape)
  std::string access;
  std::string refresh;
  json user;
};

struct Registered {  // NOLINT(bugprone-exception-escape)
  std::string email;
  std::string temporary_password;
  Session owner;  // signed in, password changed
  std::string business_id;
  std::string first_branch_id;
};

class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A fresh, empty PostgreSQL database on the server MV_TEST_DATABASE_URL names,
// under a random name, dropped (with any connection still open to it) when
// this goes away.
class TestDatabase {
 public:
  TestDatabase();
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;
  const std::string& url() const { return url_; }

 private:
  std::string name_;
  std::string url_;
};

// MV_TEST_DATABASE_URL: the PostgreSQL server every service a test starts
// runs on; none: the services run on SQLite in their data directory.
std::optional<std::string> test_database_server();
inline bool on_postgres() { return test_database_server().has_value(); }

// What the service's command line needs, besides --data-dir, to run on
// `db` as the tests' services do (nothing on SQLite).
std::vector<std::string> storage_args(const std::string& data_dir, const TestDatabase* db);

class Client {
 public:
  explicit Client(int port) : port_(port) {}
  Reply send(const std::string& method, const std::string& path, const std::optional<json>& body,
             const std::string& token = "", const std::map<std::string, std::string>& headers = {});
  Reply send_raw(const std::string& method, const std::string& path, const std::string& body,
                 const std::string& token = "",
                 const std::map<std::string, std::string>& headers = {});
  Reply get(const std::string& path, const std::string& token = "") {
    return send("GET", path, std::nullopt, token);
  }
  Reply post(const std::string& path, const json& body, const std::string& token = "") {
    return send("POST", path, body, token);
  }
  Reply patch(const std::string& path, const json& body, const std::string& token = "") {
    return send("PATCH", path, body, token);
  }
  Reply put(const std::string& path, const json& body, const std::string& token = "") {
    return send("PUT", path, body, token);
  }
  Reply del(const std::string& path, const std::string& token = "") {
    return send("DELETE", path, std::nullopt, token);
  }

 private:
  int port_;
};

// A sale as the checkout sends it, paid in cash by a walk-in customer;
// fields in `extra` replace or add to it.
json cash_sale(const std::string& branch_id, const json& lines, const json& extra = json::object());

// The newest message in the outbox addressed to `to`; empty when none.
std::string latest_mail(const std::string& outbox, const std::string& to);
// The value after "<label>: " (or "<label> ") in a mail body.
std::string mail_field(const std::string& mail, const std::string& label);
int count_mail(const std::string& outbox);

inline constexpr const char* kStrongPassword = "Newpass#2024";

class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Restarts with changed options (e.g. lifetimes); the data directory stays.
  void restart(const std::function<void(app::Options&)>& change);

  // Registers a business through the API, signs the owner in with the mailed
  // temporary password and replaces it with kStrongPassword.
  Registered register_business(const std::string& tag);
  Session login(const std::string& email, const std::string& password);
  // Creates a staff member through the owner and signs them in (password changed).
  Session add_staff(const Registered& biz, const std::string& email, const std::string& role,
                    const json& permissions = json::object(), const std::string& branch_id = "");

  std::string outbox() const { return dir_->path() + "/outbox"; }

  // Runs `sql` on the service's database behind its back (the SQLite file,
  // or the test's PostgreSQL database), as an older release or a repair
  // might; `$1, $2, ...` take `params` in order (write them in that order:
  // SQLite numbers them as they appear). Returns the rows, each value as
  // text (none for NULL). The SQL must mean the same on both engines.
  using SqlRows = std::vector<std::vector<std::optional<std::string>>>;
  SqlRows sql(const std::string& sql, const std::vector<std::string>& params = {});

  std::unique_ptr<TempDir> dir_;
  std::unique_ptr<TestDatabase> db_;  // on PostgreSQL only; kept across restarts
  domain::ShiftedClock clock_;
  app::Options options_;
  std::unique_ptr<app::Service> service_;
  std::unique_ptr<Client> api_;
  int port_ = 0;
};

}  // namespace mv::test
