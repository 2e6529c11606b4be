/*
 * Starts a real service for each test and talks to it over HTTP, by mail files and by direct SQL.
 * SetUp makes a temporary directory, adds a PostgreSQL database if a server is configured, starts
 * the service and points a Client at its port; TearDown undoes this in reverse. The account
 * helpers build on that client: they register or create a user, sign in with the first password,
 * replace it and sign in again. Registration reads its password from the outbox, so the service
 * and the mail helpers must agree on that directory.
 */
#include "test_support.h"

#include <httplib.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "domain/crypto.h"
#include "storage/postgres/pg_db.h"

namespace mv::test {

namespace fs = std::filesystem;

// mkdtemp replaces the X characters in place, so it needs a writable buffer and not the string's
// own constant data.
TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "mv-service-XXXXXX").string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  // Copying the string's characters leaves out the terminator that mkdtemp needs.
  buf.push_back('\0');
  char* made = mkdtemp(buf.data());
  if (!made) throw std::runtime_error("mkdtemp failed");
  path_ = made;
}

// The error_code overload keeps a failed removal from throwing out of the destructor; the
// directory is then simply left behind.
TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

// An empty variable counts as unset, so both select SQLite.
std::optional<std::string> test_database_server() {
  const char* url = std::getenv("MV_TEST_DATABASE_URL");
  if (!url || !*url) return std::nullopt;
  return std::string(url);
}

// The name goes into the SQL unquoted, where PostgreSQL folds capitals to lower case, so it must
// be a plain lower-case identifier for the URL to find the same database.
TestDatabase::TestDatabase() {
  auto server = test_database_server();
  if (!server) throw std::runtime_error("MV_TEST_DATABASE_URL is not set");
  name_ = "mv_test_" + domain::new_id();
  storage::postgres::Db admin(*server);
  admin.exec(("CREATE DATABASE " + name_).c_str());
  url_ = storage::postgres::with_database(*server, name_);
}

// An exception leaving a destructor would end the whole test program, so a failed drop is reported
// as a test failure instead.
TestDatabase::~TestDatabase() {
  try {
    storage::postgres::Db admin(*test_database_server());
    admin.exec(("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)").c_str());
  } catch (const std::exception& e) {
    ADD_FAILURE() << "could not drop the test database " << name_ << ": " << e.what();
  }
}

// The outbox path must stay equal to the one ServiceTest::outbox() builds, since the mail helpers
// read from there.
std::vector<std::string> storage_args(const std::string& data_dir, const TestDatabase* db) {
  if (!db) return {};
  return {"--database-url",     db->url(),      "--outbox-dir",
          data_dir + "/outbox", "--upload-dir", data_dir + "/uploads"};
}

Reply Client::send_raw(const std::string& method, const std::string& path, const std::string& body,
                       const std::string& token,
                       const std::map<std::string, std::string>& headers) {
  httplib::Client cli("127.0.0.1", port_);
  cli.set_read_timeout(30, 0);
  cli.set_write_timeout(30, 0);
  httplib::Request req;
  req.method = method;
  req.path = path;
  req.body = body;
  // Skipped when the caller names a type, as set_header adds a header and does not replace one.
  // The lookup is case-sensitive, so callers must spell it Content-Type.
  if (!body.empty() && headers.count("Content-Type") == 0) {
    req.set_header("Content-Type", "application/json");
  }
  if (!token.empty()) req.set_header("Authorization", "Bearer " + token);
  for (const auto& [k, v] : headers) req.set_header(k, v);
  auto res = cli.send(req);
  Reply r;
  // No answer returns the untouched Reply, with status 0 and a null body.
  if (!res) return r;
  r.status = res->status;
  r.raw = res->body;
  // A header that occurs more than once keeps only its last value here.
  for (const auto& [k, v] : res->headers) r.headers[k] = v;
  // With exceptions turned off, a body that isn't JSON gives a discarded value; the text is still
  // in raw.
  r.body = json::parse(res->body, nullptr, false);
  return r;
}

// No body becomes an empty string and so gets no Content-Type, while a JSON null is sent as the
// text "null".
Reply Client::send(const std::string& method, const std::string& path,
                   const std::optional<json>& body, const std::string& token,
                   const std::map<std::string, std::string>& headers) {
  return send_raw(method, path, body ? body->dump() : "", token, headers);
}

json cash_sale(const std::string& branch_id, const json& lines, const json& extra) {
  json body = {{"items", lines},
               {"paymentMethod", "cash"},
               {"isSplitPayment", false},
               {"branchId", branch_id},
               {"customerName", "Walk-in Customer"},
               {"customerPhone", ""},
               {"customerEmail", ""},
               {"globalDiscount", 0},
               {"customerType", "NORMAL"},
               {"saveAsCustomer", false}};
  // Replaces whole top-level fields: {"paymentMethod": "debt"} overrides "cash", and a nested
  // value is swapped, not merged.
  body.update(extra);
  return body;
}

std::string latest_mail(const std::string& outbox, const std::string& to) {
  std::vector<fs::path> files;
  if (!fs::exists(outbox)) return "";
  for (const auto& e : fs::directory_iterator(outbox)) {
    if (e.path().extension() == ".eml") files.push_back(e.path());
  }
  // Names start with the time in milliseconds, then a random part.
  std::sort(files.begin(), files.end());
  // Walks from the newest name back, so the first match is the latest message.
  for (auto it = files.rbegin(); it != files.rend(); ++it) {
    std::ifstream in(*it);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    // The line breaks on both sides make the whole header line match, so Reply-To or a longer
    // address does not count.
    if (text.find("\r\nTo: " + to + "\r\n") != std::string::npos) return text;
  }
  return "";
}

std::string mail_field(const std::string& mail, const std::string& label) {
  auto at = mail.find(label);
  if (at == std::string::npos) return "";
  at += label.size();
  while (at < mail.size() && (mail[at] == ':' || mail[at] == ' ')) ++at;
  // "Temporary password: Ab#1." gives "Ab#1": the colon and space are skipped, the value runs to
  // the next space or line end, and one closing full stop is dropped. A value that itself ends in
  // a full stop loses it too.
  auto end = mail.find_first_of(" \r\n", at);
  std::string v = mail.substr(at, end - at);
  if (!v.empty() && v.back() == '.') v.pop_back();
  return v;
}

int count_mail(const std::string& outbox) {
  int n = 0;
  if (!fs::exists(outbox)) return 0;
  for (const auto& e : fs::directory_iterator(outbox)) n += e.path().extension() == ".eml";
  return n;
}

void ServiceTest::SetUp() {
  domain::init_crypto();
  domain::use_cheap_password_hashing_in_tests();
  dir_ = std::make_unique<TempDir>();
  if (on_postgres()) db_ = std::make_unique<TestDatabase>();
  // Through the command line, as the real binary gets them.
  std::vector<std::string> args = {"--data-dir", dir_->path()};
  for (auto& a : storage_args(dir_->path(), db_.get())) args.push_back(std::move(a));
  // The lookup passed here finds nothing for any name, so the machine's environment can't supply
  // options through it.
  auto parsed = app::parse_options(args, [](const char*) { return std::nullopt; });
  // A fatal failure in SetUp skips the test body but still runs TearDown, which copes with members
  // that were never set.
  ASSERT_TRUE(std::holds_alternative<app::Options>(parsed)) << std::get<std::string>(parsed);
  options_ = std::get<app::Options>(parsed);
  // Port 0 lets the system choose a free port; start() returns the real one for the client.
  options_.port = 0;
  options_.cors_origins = {"mercavolt://app"};
  service_ = std::make_unique<app::Service>(options_, &clock_);
  port_ = service_->start();
  api_ = std::make_unique<Client>(port_);
}

// The service goes before its database and directory, so it is no longer using them when they are
// removed.
void ServiceTest::TearDown() {
  api_.reset();
  service_.reset();
  db_.reset();
  dir_.reset();
}

// The old service is gone before the new one opens the same storage. The port may differ, so the
// client is rebuilt and pointers to the old one become invalid.
void ServiceTest::restart(const std::function<void(app::Options&)>& change) {
  service_.reset();
  change(options_);
  service_ = std::make_unique<app::Service>(options_, &clock_);
  port_ = service_->start();
  api_ = std::make_unique<Client>(port_);
}

ServiceTest::SqlRows ServiceTest::sql(const std::string& sql,
                                      const std::vector<std::string>& params) {
  SqlRows rows;
  if (db_) {
    storage::postgres::Db db(db_->url());
    // These pointers borrow from params, which outlives the call. Parameters are sent as text, and
    // none can be NULL.
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& p : params) values.push_back(p.c_str());
    PGresult* r = PQexecParams(db.handle(), sql.c_str(), static_cast<int>(values.size()), nullptr,
                               values.data(), nullptr, nullptr, 0);
    auto status = PQresultStatus(r);
    // A statement without rows, such as a plain UPDATE, ends as COMMAND_OK and returns an empty
    // list.
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) db.fail(r, "test SQL");
    for (int row = 0; row < PQntuples(r); ++row) {
      rows.emplace_back();
      for (int c = 0; c < PQnfields(r); ++c) {
        // PQgetvalue returns an empty string for NULL, so only this test can tell the two apart.
        if (PQgetisnull(r, row, c)) {
          rows.back().emplace_back(std::nullopt);
        } else {
          rows.back().emplace_back(PQgetvalue(r, row, c));
        }
      }
    }
    PQclear(r);
    return rows;
  }
  sqlite3* db = nullptr;
  sqlite3_stmt* stmt = nullptr;
  // Copies the message before closing, since its memory belongs to the connection. Capturing by
  // reference lets it release whatever is open by then; finalize and close accept null.
  auto check = [&](int rc) {
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
    std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    throw std::runtime_error("test SQL: " + message);
  };
  // Without the create flag, a wrong path fails instead of making a new empty database.
  check(sqlite3_open_v2(service_->database_path().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr));
  // Waits up to 10 seconds for a lock the running service may hold.
  sqlite3_busy_timeout(db, 10000);
  check(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr));
  for (size_t i = 0; i < params.size(); ++i) {
    // SQLite counts parameters from 1, so params[0] is bound at index 1.
    check(
        sqlite3_bind_text(stmt, static_cast<int>(i + 1), params[i].c_str(), -1, SQLITE_TRANSIENT));
  }
  int rc = 0;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    rows.emplace_back();
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
      const unsigned char* v = sqlite3_column_text(stmt, c);
      if (v) {
        rows.back().emplace_back(reinterpret_cast<const char*>(v));
      } else {
        rows.back().emplace_back(std::nullopt);
      }
    }
  }
  // The loop also ends on an error, so the last code is checked: SQLITE_DONE passes, anything else
  // throws.
  check(rc);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

Session ServiceTest::login(const std::string& email, const std::string& password) {
  Reply r = api_->post("/api/v1/auth/login", {{"email", email}, {"password", password}});
  EXPECT_EQ(r.status, 200) << r.raw;
  Session s;
  // A failed login is recorded but not fatal; the empty session then sends later requests without
  // an Authorization header.
  if (r.status != 200) return s;
  s.access = r.body["data"]["accessToken"];
  s.refresh = r.body["data"]["refreshToken"];
  s.user = r.body["data"]["user"];
  return s;
}

// The tag forms the email addresses, so businesses in one test need different tags or they would
// share a mailbox.
Registered ServiceTest::register_business(const std::string& tag) {
  Registered b;
  b.email = "owner-" + tag + "@example.ng";
  Reply r =
      api_->post("/api/v1/business/register", {{"businessName", "Shop " + tag},
                                               {"businessEmail", "shop-" + tag + "@example.ng"},
                                               {"businessPhone", "0803 000 0000"},
                                               {"businessAddress", "1 Market Road"},
                                               {"businessType", "POS"},
                                               {"ownerName", "Owner " + tag},
                                               {"ownerEmail", b.email}});
  EXPECT_EQ(r.status, 201) << r.raw;
  // Nothing waits here: the mail must already be in the outbox when the registration reply
  // arrives.
  b.temporary_password = mail_field(latest_mail(outbox(), b.email), "Temporary password");
  Session first = login(b.email, b.temporary_password);
  Reply c =
      api_->post("/api/v1/users/change-password", {{"newPassword", kStrongPassword}}, first.access);
  EXPECT_EQ(c.status, 200) << c.raw;
  // Signs in again so that the returned tokens and user data date from after the password change.
  b.owner = login(b.email, kStrongPassword);
  b.business_id = b.owner.user.value("businessId", "");
  b.first_branch_id = b.owner.user["business"]["branches"][0].value("_id", "");
  return b;
}

Session ServiceTest::add_staff(const Registered& biz, const std::string& email,
                               const std::string& role, const json& permissions,
                               const std::string& branch_id) {
  Reply r = api_->post("/api/v1/users",
                       {{"name", "Staff " + email},
                        {"email", email},
                        {"phone", "0803 111 1111"},
                        {"password", "Temp#pass1"},
                        {"role", role},
                        {"branchId", branch_id}},
                       biz.owner.access);
  EXPECT_EQ(r.status, 201) << r.raw;
  std::string id = r.body["data"].value("_id", "");
  // Without permissions no request is sent, and the member keeps what the service gave on
  // creation.
  if (!permissions.empty()) {
    Reply p = api_->patch("/api/v1/users/" + id + "/permissions", {{"permissions", permissions}},
                          biz.owner.access);
    EXPECT_EQ(p.status, 200) << p.raw;
  }
  // A first password must be replaced before the session may do anything, so
  // the member replaces it with itself: tests can go on signing in with it.
  Session first = login(email, "Temp#pass1");
  Reply c =
      api_->post("/api/v1/users/change-password", {{"newPassword", "Temp#pass1"}}, first.access);
  EXPECT_EQ(c.status, 200) << c.raw;
  return login(email, "Temp#pass1");
}

}  // namespace mv::test
