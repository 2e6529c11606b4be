/*
 * Sets up a shop the way a person would, over HTTP, with the mailed password read from files on
 * disk. Requests go through post(), which ends the process on a failure, so each step can use the
 * answer of the one before without checking it. The steps depend on that order: the mail exists
 * only after registration, and the lasting session only after the password change.
 */
#include "bench_owner.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace mv::bench {

using nlohmann::json;

namespace {

// Tries the files in whatever order the folder gives them and takes the first that has both the
// address and the password label. Returns an empty string when none does.
std::string read_mail_password(const std::string& outbox, const std::string& to) {
  for (const auto& e : std::filesystem::directory_iterator(outbox)) {
    std::ifstream in(e.path());
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    if (text.find(to) == std::string::npos) continue;
    auto at = text.find("Temporary password: ");
    // The label is 20 characters long and the 12 after it are the password.
    if (at != std::string::npos) return text.substr(at + 20, 12);
  }
  return "";
}

}  // namespace

json post(httplib::Client& cli, const std::string& path, const json& body,
          const std::string& token) {
  httplib::Headers h;
  if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
  auto r = cli.Post(path.c_str(), h, body.dump(), "application/json");
  // No answer at all is reported as status 0. A redirect counts as a failure too.
  if (!r || r->status >= 300) {
    std::fprintf(stderr, "bench: %s failed (%d)\n", path.c_str(), r ? r->status : 0);
    std::exit(1);
  }
  return json::parse(r->body);
}

Owner sign_up_owner(httplib::Client& cli, const std::string& outbox_dir, int shop) {
  // Shop 0 has no number in its names; shop 3 becomes Bench3, with its own addresses, so each
  // owner's mail can be told apart.
  std::string tag = shop == 0 ? "" : std::to_string(shop);
  Owner owner{"owner" + tag + "@bench.ng", "Bench#pass1", "", "", json()};
  post(cli, "/api/v1/business/register",
       {{"businessName", "Bench" + tag},
        {"businessEmail", "b" + tag + "@bench.ng"},
        {"businessPhone", "1"},
        {"ownerName", "Bench Owner"},
        {"ownerEmail", owner.email}});
  std::string temp = read_mail_password(outbox_dir, owner.email);
  json first = post(cli, "/api/v1/auth/login", {{"email", owner.email}, {"password", temp}});
  // The token from the temporary password serves only this change. The one kept in `owner` comes
  // from the sign-in that follows.
  post(cli, "/api/v1/users/change-password", {{"newPassword", owner.password}},
       first["data"]["accessToken"]);
  owner.session =
      post(cli, "/api/v1/auth/login", {{"email", owner.email}, {"password", owner.password}});
  owner.token = owner.session["data"]["accessToken"];
  owner.business_id = owner.session["data"]["businessId"];
  return owner;
}

json cash_sale_body(const std::string& branch_id, const std::string& item_id) {
  return {{"items", json::array({{{"itemId", item_id},
                                  {"quantity", 1},
                                  {"packageType", "piece"},
                                  {"sellingPrice", 20},
                                  {"discount", 0}}})},
          {"paymentMethod", "cash"},
          {"isSplitPayment", false},
          {"branchId", branch_id},
          {"customerName", "Walk-in Customer"},
          {"customerPhone", ""},
          {"customerEmail", ""},
          {"globalDiscount", 0},
          {"customerType", "NORMAL"},
          {"saveAsCustomer", false}};
}

}  // namespace mv::bench
