// What the referral and wallet tests share: super admins made by the real
// binary, businesses registered with a referral code, a fake account-name
// lookup, and the ledger read behind the service's back.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "test_support.h"

namespace mv::test {

// An account that belongs to Guaranty Trust Bank (058) by its check digit.
inline constexpr const char* kGtbAccount = "0123456785";

// An account-name lookup on loopback: it knows kGtbAccount, fails (500) for
// 0123456784 at Access Bank, and knows nothing else.
class FakeLookup {
 public:
  FakeLookup() {
    server_.Get("/resolve", [](const httplib::Request& req, httplib::Response& res) {
      std::string number = req.get_param_value("account_number");
      if (number == kGtbAccount && req.get_param_value("bank_code") == "058") {
        res.set_content(R"({"data":{"account_name":"ADA OBI"}})", "application/json");
      } else if (number == "0123456784") {
        res.status = 500;
      } else {
        res.status = 404;
      }
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~FakeLookup() {
    server_.stop();
    thread_.join();
  }
  FakeLookup(const FakeLookup&) = delete;
  FakeLookup& operator=(const FakeLookup&) = delete;
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

class WalletTest : public ServiceTest {
 protected:
  // Runs the service binary on this test's data; its exit status and output.
  std::pair<int, std::string> run_server(std::vector<std::string> args) {
    auto storage = storage_args(dir_->path(), db_.get());
    args.insert(args.end(), {"--data-dir", dir_->path()});
    args.insert(args.end(), storage.begin(), storage.end());
    std::string command =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "mercavolt-server")
            .string();
    for (const auto& a : args) command += " '" + a + "'";
    command += " 2>&1";
    FILE* out = popen(command.c_str(), "r");
    std::string text;
    std::array<char, 512> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), out)) text.append(buf.data(), n);
    int status = pclose(out);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
  }

  // A super admin made with --create-super-admin, signed in with the mailed
  // password and their own.
  Session super_admin(const std::string& email) {
    auto [status, out] = run_server({"--create-super-admin", email, "--name", "Tunde Admin"});
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("Super admin " + email + " created; the password was mailed."),
              std::string::npos)
        << out;
    std::string temporary = mail_field(latest_mail(outbox(), email), "Temporary password");
    Session first = login(email, temporary);
    EXPECT_EQ(api_->post("/api/v1/users/change-password", {{"newPassword", kStrongPassword}},
                         first.access)
                  .status,
              200);
    return login(email, kStrongPassword);
  }

  Reply register_with(const std::string& tag, const json& referral) {
    json body = {{"businessName", "Shop " + tag},
                 {"businessEmail", "shop-" + tag + "@example.ng"},
                 {"businessPhone", "0803 000 0000"},
                 {"ownerName", "Owner " + tag},
                 {"ownerEmail", "owner-" + tag + "@example.ng"}};
    if (!referral.is_null()) body["referralCode"] = referral;
    return api_->post("/api/v1/business/register", body);
  }

  // Registers through `code` (or a link holding it), then signs the owner in.
  Registered referred(const std::string& tag, const std::string& code) {
    Reply r = register_with(tag, code);
    EXPECT_EQ(r.status, 201) << r.raw;
    Registered b;
    b.email = "owner-" + tag + "@example.ng";
    b.business_id = r.body["data"]["business"].value("_id", "");
    Session first =
        login(b.email, mail_field(latest_mail(outbox(), b.email), "Temporary password"));
    EXPECT_EQ(api_->post("/api/v1/users/change-password", {{"newPassword", kStrongPassword}},
                         first.access)
                  .status,
              200);
    b.owner = login(b.email, kStrongPassword);
    return b;
  }

  std::string code_of(const Session& s) {
    Reply r = api_->get("/api/v1/referrals/code", s.access);
    EXPECT_EQ(r.status, 200) << r.raw;
    return r.body["data"].value("code", "");
  }

  static std::string id_of(const Session& s) { return s.user.value("_id", ""); }

  // Records a platform payment of `business_id` and confirms it.
  json paid(const Session& admin, const std::string& business_id, double amount) {
    Reply p = api_->post("/api/v1/admin/platform-payments",
                         {{"businessId", business_id}, {"amount", amount}}, admin.access);
    EXPECT_EQ(p.status, 201) << p.raw;
    Reply c = api_->post("/api/v1/admin/platform-payments/" + p.body.value("_id", "") + "/confirm",
                         json::object(), admin.access);
    EXPECT_EQ(c.status, 200) << c.raw;
    return c.body;
  }

  json balance(const Session& s) {
    Reply r = api_->get("/api/v1/wallet/balance", s.access);
    EXPECT_EQ(r.status, 200) << r.raw;
    return r.body;
  }

  // The user's ledger summed per bucket in kobo, read from the table itself.
  std::pair<int64_t, int64_t> ledger_kobo(const std::string& user_id) {
    int64_t available = 0;
    int64_t on_hold = 0;
    for (const auto& row :
         sql("SELECT bucket, amount_kobo FROM wallet_entries WHERE user_id = $1", {user_id})) {
      (*row[0] == "available" ? available : on_hold) += std::stoll(*row[1]);
    }
    return {available, on_hold};
  }

  // The balances the service answers are the sums of the user's entries.
  void expect_balance_is_ledger(const Session& s) {
    json b = balance(s);
    auto [available, on_hold] = ledger_kobo(id_of(s));
    EXPECT_EQ(std::llround(b.value("availableBalance", -1.0) * 100), available) << b.dump();
    EXPECT_EQ(std::llround(b.value("onHoldBalance", -1.0) * 100), on_hold) << b.dump();
    EXPECT_GE(available, 0);
  }
};

}  // namespace mv::test
