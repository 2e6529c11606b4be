// The route table and everything every route shares, in one place:
//   - authentication (bearer token → Actor) and the route's rights Rule,
//     checked before the handler runs (refused with 401 / 403);
//   - tenancy: handlers only ever see the actor's business id;
//   - path ids that cannot be ids answered 404 like unknown ones;
//   - Idempotency-Key on writes (see RequestContext::write);
//   - mapping of DomainError and unexpected failures to JSON answers that never
//     carry exception text.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "domain/deps.h"
#include "domain/idempotency.h"
#include "domain/rights.h"
#include "http/message.h"
#include "http/reply.h"
#include "storage/store.h"

namespace mv::http {

struct Services {
  storage::Store& store;
  domain::Deps& deps;
};

// A signed-in write that succeeded, as the route saw it: handed to the write
// recorder inside the write's own transaction, so whatever it keeps commits
// or rolls back with the change.
struct WriteEvent {
  const domain::Actor& actor;
  const HttpRequest& request;
  const std::string& route;  // the route's pattern below /api/v1, e.g. "/debts/:id/repay"
  const std::map<std::string, std::string>& params;
  const nlohmann::json* body;  // the JSON body, when there was one
  const std::string& answer;   // the answer's body
  int64_t at_ms;               // now, by the service's clock
};
using WriteRecorder = std::function<void(storage::Tx&, const WriteEvent&)>;

class RequestContext {
 public:
  RequestContext(const HttpRequest& req, Services& services) : req_(req), services_(services) {}

  const HttpRequest& request() const { return req_; }
  Services& services() { return services_; }
  domain::Deps& deps() { return services_.deps; }
  storage::Store& store() { return services_.store; }

  // The signed-in caller; only on routes whose rule is not open.
  const domain::Actor& actor() const { return *actor_; }
  // The JSON object body (parsed once; 400 when it is not one). The router
  // parses the body of every write before its handler runs. A write whose
  // handler never asked for the body is rolled back and refused (400) when it
  // was sent a non-empty one, rather than performed with the fields ignored.
  const nlohmann::json& body();
  // The body as it came, on a route added with add_raw (which parses its own).
  const std::string& raw_body() const { return req_.body; }
  // A `:name` segment of the route's path.
  const std::string& param(const std::string& name) const { return params_.at(name); }
  std::optional<std::string> query(const std::string& name) const;

  // Runs `work` in a read transaction.
  HttpResponse read(const std::function<HttpResponse(storage::Tx&)>& work);
  // As read(), for a report that goes over much of the business's records.
  HttpResponse read_scan(const std::function<HttpResponse(storage::Tx&)>& work);
  // Runs `work` in one write transaction. When the request carries an
  // Idempotency-Key, its successful answer is stored in that same transaction
  // and a repeat gets the stored answer without `work` running again. Every
  // write of a signed-in route goes through here; a first answer that
  // succeeds is also handed to the router's write recorder, in the same
  // transaction (a repeat is not).
  HttpResponse write(const std::function<HttpResponse(storage::Tx&)>& work);

 private:
  friend class Router;
  const HttpRequest& req_;
  Services& services_;
  std::optional<domain::Actor> actor_;
  std::map<std::string, std::string> params_;
  const std::string* route_ = nullptr;
  const WriteRecorder* recorder_ = nullptr;
  // Refuses (400) a body with fields that the handler never read.
  void refuse_unread_body() const;

  std::optional<nlohmann::json> body_;
  bool body_read_ = false;
  std::optional<std::string> idempotency_key_;
  domain::Fingerprint fingerprint_;
};

using Handler = std::function<HttpResponse(RequestContext&)>;
// Turns a bearer token into the signed-in caller; none when the token is not
// (or no longer) valid. Set by the family that issues tokens.
using Authenticator = std::function<std::optional<domain::Actor>(
    storage::Store& store, const domain::Clock& clock, const std::string& token)>;

// A route whose body is not JSON: its handler reads the bytes itself, and the
// body may be longer than every other route's limit. A longer one than this is
// refused with 413 and `too_large` before it is read.
struct RawBody {
  size_t max_bytes = 0;
  std::string too_large;
};

class Router {
 public:
  explicit Router(Services services) : services_(services) {}

  // `pattern` is relative to /api/v1, with `:name` segments for ids.
  void add(const std::string& method, const std::string& pattern, domain::Rule rule,
           Handler handler);
  void add_raw(const std::string& method, const std::string& pattern, domain::Rule rule,
               RawBody raw, Handler handler);
  // The raw-body limit of the route a request goes to; none for JSON routes.
  // The server asks as soon as it has read the request's header.
  std::optional<RawBody> raw_body(const std::string& method, const std::string& path) const;
  // The longest body any raw route takes (0 when there is none).
  size_t largest_raw_body() const;
  void set_authenticator(Authenticator authenticate) { authenticate_ = std::move(authenticate); }
  // Set by the family that keeps the record of who changed what.
  void set_write_recorder(WriteRecorder recorder) { recorder_ = std::move(recorder); }
  // Every registered route as (method, full path pattern), in registration order.
  std::vector<std::pair<std::string, std::string>> routes() const;
  HttpResponse dispatch(const HttpRequest& request);

 private:
  struct Route {
    std::string method;
    std::string pattern;
    std::vector<std::string> segments;
    domain::Rule rule;
    Handler handler;
    std::optional<RawBody> raw;
  };
  // The route of `method` at `path`; none, with `path_known` telling whether
  // some other method has it.
  const Route* find(const std::string& method, const std::string& path,
                    std::map<std::string, std::string>& params, bool& path_known) const;
  HttpResponse run(const Route& route, const HttpRequest& request,
                   std::map<std::string, std::string> params);

  Services services_;
  Authenticator authenticate_;
  WriteRecorder recorder_;
  std::vector<Route> routes_;
};

}  // namespace mv::http
