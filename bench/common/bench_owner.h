// What the C++ benchmarks share: a business with a signed-in owner on a
// running service, reached over HTTP like any client.
#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>

namespace mv::bench {

/** POSTs `body` as JSON; a failure ends the benchmark with one line on stderr. */
nlohmann::json post(httplib::Client& cli, const std::string& path, const nlohmann::json& body,
                    const std::string& token = "");

struct Owner {
  std::string email;
  std::string password;
  std::string token;
  std::string business_id;
  nlohmann::json session;  // the answer to the last sign-in
};

/**
 * Registers a business, reads the owner's temporary password from the
 * service's outbox, replaces it and signs in again. `shop` tells apart
 * several businesses registered on one service.
 */
Owner sign_up_owner(httplib::Client& cli, const std::string& outbox_dir, int shop = 0);

/** A one-line cash sale of one piece at ₦20 to a walk-in customer, as the checkout sends it. */
nlohmann::json cash_sale_body(const std::string& branch_id, const std::string& item_id);

}  // namespace mv::bench
