/*
 * Matches requests to routes and runs their handlers behind the shared checks. dispatch finds the
 * route, and run signs the caller in, checks the rule and path values, parses the body and answers
 * repeated writes from storage before calling the handler. The handler works through a
 * RequestContext, whose write ties together the transaction, the idempotency record, the
 * unread-body check and the recorder. Errors thrown on the way become answers in run.
 */
#include "http/router.h"

#include <algorithm>
#include <iostream>

#include "domain/crypto.h"
#include "domain/errors.h"
#include "domain/idempotency.h"
#include "storage/store.h"
#include "validation/fields.h"
#include "validation/query.h"

namespace mv::http {
namespace {

// Empty parts are dropped, so "/a//b/" gives a and b, and a trailing slash makes no difference to
// matching.
std::vector<std::string> split_path(const std::string& path) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) out.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

bool is_write(const std::string& method) {
  return method == "POST" || method == "PATCH" || method == "PUT" || method == "DELETE";
}

// The prefix is matched exactly, capital letter and single space included, and a header with
// nothing after it counts as no token.
std::optional<std::string> bearer_token(const HttpRequest& req) {
  auto h = req.header("authorization");
  if (!h) return std::nullopt;
  constexpr std::string_view prefix = "Bearer ";
  if (h->size() <= prefix.size() || h->compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  return h->substr(prefix.size());
}

}  // namespace

// Parses on first use when run has not done so already. It also marks the body as read, which
// switches off refuse_unread_body, so a handler that calls this must check the fields itself.
const nlohmann::json& RequestContext::body() {
  if (!body_) body_ = validation::parse_body(req_.body);
  body_read_ = true;
  return *body_;
}

// Refuses fields sent to a route that never looked at its body, naming each one, instead of
// silently ignoring them. A raw body is not parsed in advance and so passes.
void RequestContext::refuse_unread_body() const {
  if (body_read_ || !body_ || body_->empty()) return;
  std::vector<std::string> problems;
  for (const auto& [key, value] : body_->items()) {
    problems.push_back(key + " is not an accepted field");
  }
  throw domain::DomainError(domain::ErrorKind::kInvalid, problems);
}

std::optional<std::string> RequestContext::query(const std::string& name) const {
  auto it = req_.query.find(name);
  if (it == req_.query.end()) return std::nullopt;
  return it->second;
}

HttpResponse RequestContext::read(const std::function<HttpResponse(storage::Tx&)>& work) {
  HttpResponse out;
  services_.store.read([&](storage::Tx& tx) { out = work(tx); });
  return out;
}

HttpResponse RequestContext::read_scan(const std::function<HttpResponse(storage::Tx&)>& work) {
  HttpResponse out;
  services_.store.read_scan([&](storage::Tx& tx) { out = work(tx); });
  return out;
}

// Without a signed-in caller there is no business to file an idempotency key under, so the work
// simply runs in a transaction and is not recorded. Otherwise perform_once runs it. The work may
// be run again when a transaction fails to serialise, so it should have no effects outside `tx`.
HttpResponse RequestContext::write(const std::function<HttpResponse(storage::Tx&)>& work) {
  if (!actor_) {
    HttpResponse out;
    services_.store.write([&](storage::Tx& tx) {
      out = work(tx);
      refuse_unread_body();
    });
    return out;
  }
  domain::Answer answer =
      domain::perform_once(services_.store, services_.deps.clock, actor_->business_id,
                           idempotency_key_, fingerprint_, [&](storage::Tx& tx) {
                             HttpResponse r = work(tx);
                             // Checked last, so that the route's own refusals
                             // (not found, not allowed) come first.
                             refuse_unread_body();
                             // Only successful writes are recorded, and in the same transaction as
                             // the work. The pointer and the function it points to can each be
                             // empty, hence the two tests.
                             if (recorder_ && *recorder_ && r.status >= 200 && r.status < 300) {
                               const nlohmann::json* sent = body_ ? &*body_ : nullptr;
                               (*recorder_)(tx, WriteEvent{*actor_, req_, *route_, params_, sent,
                                                           r.body, services_.deps.clock.now_ms()});
                             }
                             return domain::Answer{r.status, r.body};
                           });
  // Only the status and body pass through domain::Answer, so headers or a content type set inside
  // `work` do not reach the client; a handler needing them must set them on the returned response.
  HttpResponse out;
  out.status = answer.status;
  out.body = answer.body;
  return out;
}

// The pattern is given without the API base, which is added here. Order of registration matters,
// because find takes the first match: "/x/:id" added before "/x/new" for the same method would
// take both.
void Router::add(const std::string& method, const std::string& pattern, domain::Rule rule,
                 Handler handler) {
  routes_.push_back({method, pattern, split_path(std::string(kApiBase) + pattern), std::move(rule),
                     std::move(handler), std::nullopt});
}

void Router::add_raw(const std::string& method, const std::string& pattern, domain::Rule rule,
                     RawBody raw, Handler handler) {
  routes_.push_back({method, pattern, split_path(std::string(kApiBase) + pattern), std::move(rule),
                     std::move(handler), std::move(raw)});
}

// HEAD is looked up as GET. The result is empty both for an unknown route and for one that takes
// no raw body.
std::optional<RawBody> Router::raw_body(const std::string& method, const std::string& path) const {
  std::map<std::string, std::string> params;
  bool path_known = false;
  const Route* route = find(method == "HEAD" ? "GET" : method, path, params, path_known);
  if (!route) return std::nullopt;
  return route->raw;
}

// Gives 0 when no route takes a raw body.
size_t Router::largest_raw_body() const {
  size_t largest = 0;
  for (const Route& route : routes_) {
    if (route.raw) largest = std::max(largest, route.raw->max_bytes);
  }
  return largest;
}

std::vector<std::pair<std::string, std::string>> Router::routes() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const Route& route : routes_) {
    std::string path;
    for (const auto& seg : route.segments) path += "/" + seg;
    out.emplace_back(route.method, path);
  }
  return out;
}

// A segment starting with ':' matches any one part and stores it under the name after the colon.
// `params` is set only on a full match, while `path_known` also becomes true when the path fits
// but the method does not, which lets dispatch answer 405 instead of 404.
const Router::Route* Router::find(const std::string& method, const std::string& path,
                                  std::map<std::string, std::string>& params,
                                  bool& path_known) const {
  std::vector<std::string> parts = split_path(path);
  path_known = false;
  for (const Route& route : routes_) {
    if (route.segments.size() != parts.size()) continue;
    std::map<std::string, std::string> found;
    bool match = true;
    for (size_t i = 0; i < parts.size() && match; ++i) {
      const std::string& seg = route.segments[i];
      if (!seg.empty() && seg[0] == ':') {
        found[seg.substr(1)] = parts[i];
      } else {
        match = seg == parts[i];
      }
    }
    if (!match) continue;
    path_known = true;
    // Keep looking, as the same path may be registered later with this method.
    if (route.method != method) continue;
    params = std::move(found);
    return &route;
  }
  return nullptr;
}

HttpResponse Router::dispatch(const HttpRequest& request) {
  std::map<std::string, std::string> params;
  bool path_known = false;
  if (const Route* route = find(request.method, request.path, params, path_known)) {
    return run(*route, request, std::move(params));
  }
  if (path_known) return error_reply(405, "Method not allowed.");
  return error_reply(404, "Cannot " + request.method + " " + request.path);
}

// The order of checks decides which refusal a caller sees: sign-in, a pending password change,
// permission, then malformed path values. A caller who is not signed in thus learns nothing about
// ids.
HttpResponse Router::run(const Route& route, const HttpRequest& request,
                         std::map<std::string, std::string> params) {
  RequestContext ctx(request, services_);
  ctx.params_ = std::move(params);
  ctx.route_ = &route.pattern;
  ctx.recorder_ = &recorder_;
  try {
    if (route.rule.kind != domain::Rule::Kind::kPublic) {
      auto token = bearer_token(request);
      if (!token) return error_reply(401, "Please sign in to continue.");
      // If no authenticate_ function is set, the actor stays empty and the request is refused just
      // below.
      if (authenticate_) ctx.actor_ = authenticate_(services_.store, services_.deps.clock, *token);
      if (!ctx.actor_) return error_reply(401, "Your session has expired. Please sign in again.");
      if (ctx.actor_->password_change_required && !route.rule.before_password_change) {
        return error_reply(403,
                           "Please change your temporary password before doing anything else.");
      }
      if (!domain::allows(route.rule, *ctx.actor_)) {
        return error_reply(403, "You do not have permission to do this.");
      }
    }
    for (const auto& [name, value] : ctx.params_) {
      if (!validation::plausible_id(value)) return error_reply(404, "Not found.");
    }
    // Filling body_ here leaves body_read_ false, so refuse_unread_body can later tell whether the
    // handler asked for it. Raw routes keep their bytes in the request.
    if (is_write(request.method) && !route.raw) {
      ctx.body_ = validation::parse_body(request.body);
    }
    if (ctx.actor_ && is_write(request.method)) {
      ctx.idempotency_key_ = validation::idempotency_key(request.header("idempotency-key"));
      // A JSON body as parsed, so spacing and field order do not count.
      ctx.fingerprint_ = {request.method + " " + request.path,
                          domain::hash_secret(ctx.body_ ? ctx.body_->dump() : request.body)};
      if (ctx.idempotency_key_) {
        // A repeat is answered before the handler reads or hashes anything.
        std::optional<domain::Answer> stored;
        // Stored answers are looked up by business as well as by key. This is only an early look;
        // write hands the same key and fingerprint to perform_once.
        services_.store.read([&](storage::Tx& tx) {
          stored = domain::stored_answer(tx, ctx.actor_->business_id, *ctx.idempotency_key_,
                                         ctx.fingerprint_);
        });
        if (stored) {
          HttpResponse r;
          r.status = stored->status;
          r.body = stored->body;
          return r;
        }
      }
    }
    return route.handler(ctx);
  } catch (const domain::DomainError& e) {
    return error_reply(e);
  } catch (const storage::ConstraintError&) {
    return error_reply(409, "This clashes with a record that already exists.");
  } catch (const std::exception& e) {
    // The detail goes to the log only, and the client gets a general message.
    std::cerr << "[service] " << request.method << " " << request.path << " failed: " << e.what()
              << std::endl;
    return error_reply(500, "Something went wrong on the server. Please try again.");
  }
}

}  // namespace mv::http
