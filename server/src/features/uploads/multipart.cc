/*
 * Splits a multipart/form-data body into named parts in one forward pass. The boundary is taken
 * from the Content-Type first, since it fixes the opening line and the delimiter that the rest of
 * the scan looks for. Each turn of the loop then reads one header block, takes the part's name
 * from it, and cuts the data at the next delimiter. Whatever departs from that shape ends in a
 * kInvalid domain failure, so a caller gets the whole form or nothing.
 */
#include "features/uploads/multipart.h"

#include <algorithm>
#include <cctype>

#include "domain/errors.h"

namespace mv::validation {
namespace {

// A part's header block: browsers send two short lines.
constexpr size_t kMaxPartHeader = 4096;

[[noreturn]] void malformed(const std::string& why) {
  domain::fail(domain::ErrorKind::kInvalid, "The upload form is malformed: " + why + ".");
}

std::string lower(std::string_view s) {
  std::string out(s);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for bytes above 127.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The value of `key=` among the `;`-separated parameters of a header value,
// quoted or not; none when it is absent. Quoted values may not hold quotes.
std::optional<std::string> parameter(std::string_view value, std::string_view key) {
  constexpr auto npos = std::string_view::npos;
  size_t i = value.find(';');
  while (i != npos) {
    ++i;
    size_t eq = value.find('=', i);
    if (eq == npos) return std::nullopt;
    std::string name = lower(trim(value.substr(i, eq - i)));
    i = eq + 1;
    while (i < value.size() && value[i] == ' ') ++i;
    std::string_view found;
    if (i < value.size() && value[i] == '"') {
      size_t close = value.find('"', i + 1);
      if (close == npos) malformed("a quoted value is not closed");
      found = value.substr(i + 1, close - i - 1);
      // The search for the next semicolon resumes at the closing quote, so one inside the quotes
      // does not split the value: in name="a;b"; filename="c" the name is a;b.
      i = value.find(';', close);
    } else {
      size_t semi = value.find(';', i);
      found = trim(value.substr(i, semi == npos ? npos : semi - i));
      i = semi;
    }
    if (name == key) return std::string(found);
  }
  return std::nullopt;
}

// RFC 2046's boundary characters, 1 to 70 of them.
bool plausible_boundary(const std::string& b) {
  // An empty boundary would shrink the delimiter to a line end and two dashes, which image data
  // could contain by chance.
  if (b.empty() || b.size() > 70) return false;
  return std::all_of(b.begin(), b.end(), [](unsigned char c) {
    return std::isalnum(c) ||
           std::string_view("'()+_,-./:=? ").find(static_cast<char>(c)) != std::string_view::npos;
  });
}

std::string boundary_of(const std::optional<std::string>& content_type) {
  std::string_view type = content_type ? std::string_view(*content_type) : std::string_view();
  if (lower(trim(type.substr(0, type.find(';')))) != "multipart/form-data") {
    domain::fail(domain::ErrorKind::kInvalid,
                 "Send the image as a multipart/form-data form with one part named image.");
  }
  auto b = parameter(type, "boundary");
  if (!b || !plausible_boundary(*b)) malformed("its Content-Type has no usable boundary");
  return *b;
}

// The part's name from its header block (the lines before the blank one).
std::string part_name(std::string_view headers) {
  std::optional<std::string> name;
  while (!headers.empty()) {
    size_t end = headers.find("\r\n");
    std::string_view line = headers.substr(0, end);
    headers = end == std::string_view::npos ? std::string_view() : headers.substr(end + 2);
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) malformed("a part has a header line without a colon");
    if (lower(trim(line.substr(0, colon))) != "content-disposition") continue;
    std::string_view value = line.substr(colon + 1);
    if (lower(trim(value.substr(0, value.find(';')))) != "form-data") {
      malformed("a part is not form-data");
    }
    // A repeated Content-Disposition line overwrites the earlier result, even with none when it
    // lacks a name. An empty quoted name still counts as a name.
    name = parameter(value, "name");
  }
  if (!name) malformed("a part has no name");
  return *name;
}

}  // namespace

std::vector<FormPart> read_form(const std::optional<std::string>& content_type,
                                std::string_view body, size_t max_parts) {
  const std::string boundary = boundary_of(content_type);
  const std::string first = "--" + boundary + "\r\n";
  // The line end before a boundary belongs to the delimiter and not to the data. With boundary X,
  // the data of "abc\r\n--X--" is abc, and the scan goes on at the last two dashes.
  const std::string delimiter = "\r\n--" + boundary;
  if (body.substr(0, first.size()) != first) malformed("it does not start with its boundary");
  std::vector<FormPart> parts;
  size_t pos = first.size();
  for (;;) {
    size_t header_end = body.find("\r\n\r\n", pos);
    // The limit covers the header block without the blank line that ends it. The missing case is
    // tested first because npos is no position to subtract from.
    if (header_end == std::string_view::npos || header_end - pos > kMaxPartHeader) {
      malformed("a part's headers are missing or too long");
    }
    std::string name = part_name(body.substr(pos, header_end - pos));
    size_t data_start = header_end + 4;
    size_t data_end = body.find(delimiter, data_start);
    if (data_end == std::string_view::npos) malformed("it has no closing boundary");
    // Checked before the part is added, so with max_parts 1 the second part is refused once its
    // end is found.
    if (parts.size() == max_parts) {
      domain::fail(domain::ErrorKind::kInvalid,
                   "Send one image at a time: the form has more parts than the one named image.");
    }
    // The name is a string of its own, but the data is a view into body, so the body must outlive
    // the returned parts.
    parts.push_back({std::move(name), body.substr(data_start, data_end - data_start)});
    pos = data_end + delimiter.size();
    std::string_view after = body.substr(pos);
    if (after.substr(0, 2) == "--") {
      // The closing boundary; only a line end may follow it.
      after.remove_prefix(2);
      if (!after.empty() && after != "\r\n") malformed("something follows its closing boundary");
      return parts;
    }
    if (after.substr(0, 2) != "\r\n") malformed("a boundary is not followed by a line end");
    pos += 2;
  }
}

}  // namespace mv::validation
