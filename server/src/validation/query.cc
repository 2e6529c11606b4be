/*
 * Checks paging parameters, ids and the Idempotency-Key header. page_request gathers its problems
 * and throws them together, idempotency_key throws a single message, and plausible_id just answers
 * yes or no.
 */
#include "validation/query.h"

#include <charconv>

#include "domain/errors.h"

namespace mv::validation {
namespace {

using domain::DomainError;
using domain::ErrorKind;

std::optional<int64_t> whole(const std::string& s) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops at the first character it can't use, so the end test refuses "12x"; ec covers
  // empty text and overflow.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

std::optional<domain::PageRequest> page_request(const std::optional<std::string>& page,
                                                const std::optional<std::string>& limit) {
  // None tells the caller that no paging was asked for. With only one of the two given, the other
  // keeps the PageRequest default.
  if (!page && !limit) return std::nullopt;
  domain::PageRequest r;
  std::vector<std::string> problems;
  if (page) {
    auto v = whole(*page);
    if (!v || *v < 1 || *v > 1000000000) {
      problems.push_back("page must be a whole number from 1");
    } else {
      r.page = *v;
    }
  }
  if (limit) {
    auto v = whole(*limit);
    if (!v || *v < 1 || *v > domain::PageRequest::kMaxLimit) {
      problems.push_back("limit must be a whole number from 1 to " +
                         std::to_string(domain::PageRequest::kMaxLimit));
    } else {
      r.limit = *v;
    }
  }
  if (!problems.empty()) throw DomainError(ErrorKind::kInvalid, problems);
  return r;
}

bool plausible_id(const std::string& id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::optional<std::string> idempotency_key(const std::optional<std::string>& header) {
  if (!header) return std::nullopt;
  bool ok = !header->empty() && header->size() <= 255;
  for (char c : *header) {
    // Leaves out space and DEL. Bytes from 0x80 up fail whether char is signed (negative) or
    // unsigned (above 0x7e).
    if (c < 0x21 || c > 0x7e) ok = false;
  }
  if (!ok) {
    throw DomainError(ErrorKind::kInvalid,
                      "Idempotency-Key must be 1 to 255 visible characters without spaces.");
  }
  return header;
}

}  // namespace mv::validation
