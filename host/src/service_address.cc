/*
 * Picks the service address from the command line, the config text or the built-in default, using
 * check_service_address for validation. choose_service_address walks the arguments through
 * read_option, then the config's keys, and applies the precedence only at the end. The first
 * problem met ends the choice with an error. The address checks return fragments such as "has no
 * host", and the caller puts the name of the source in front.
 */
#include "service_address.h"

#include <glib.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "cash_drawer.h"

namespace mercavolt {
namespace {

constexpr std::string_view kConfigKey = "apiBaseUrl";

Error bad(std::string message) { return Error{ErrorCode::kInvalidArgument, std::move(message)}; }

struct UriDeleter {
  void operator()(GUri* uri) const { g_uri_unref(uri); }
};

// The text after "--api-url" or "--api-url=", or nullopt for any other argument.
struct OptionRead {
  std::optional<std::string> value;
  std::optional<Error> error;
  // Index of the next argument to read. Each return of read_option sets it beyond the current one,
  // so the caller's loop always advances.
  size_t next = 0;
};

// Needs at to be a valid index. At most one of value and error is set; with neither, the argument
// is skipped.
OptionRead read_option(const std::vector<std::string>& args, size_t at) {
  const std::string& arg = args[at];
  const std::string_view name = kApiUrlOption;
  if (arg == name) {
    if (at + 1 >= args.size()) {
      return {std::nullopt, bad(std::string(name) + " needs an address"), at + 1};
    }
    // The next argument is taken whatever it looks like: in "--api-url --automation" the address
    // is "--automation".
    return {args[at + 1], std::nullopt, at + 2};
  }
  // An empty text after the equals sign still counts as given, so it does not fall back to the
  // config file.
  if (arg.starts_with(std::string(name) + "=")) {
    return {arg.substr(name.size() + 1), std::nullopt, at + 1};
  }
  if (arg == "--automation") {
    return {std::nullopt, std::nullopt, at + 1};  // WebKitWebDriver adds it to every browser
  }
  // Cuts off what follows an equals sign: --key=abc is shown as --key. Without one, find returns
  // npos and the whole argument is shown.
  const std::string shown = arg.substr(0, arg.find('='));
  return {
      std::nullopt,
      bad("unknown argument \"" + shown + "\" (the only option is " + std::string(name) + " URL)"),
      at + 1};
}

}  // namespace

Result<std::string> check_service_address(std::string_view address) {
  if (address.empty()) {
    return bad("is empty");
  }
  // Bytes from 0x80 up fail whether char is signed (negative) or unsigned (not below 0x7f). NUL
  // fails too, so c_str below hands over the whole text.
  if (!std::all_of(address.begin(), address.end(), [](char c) { return c > ' ' && c < 0x7f; })) {
    return bad("has spaces or characters outside printable ASCII");
  }
  const std::string text(address);
  std::unique_ptr<GUri, UriDeleter> uri(g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr));
  if (uri == nullptr) {
    return bad("is not an address of the form http://HOST:PORT/PATH");
  }
  // GLib returns the scheme in lower case, so HTTP is accepted as well.
  const std::string_view scheme = g_uri_get_scheme(uri.get());
  if (scheme != "http" && scheme != "https") {
    return bad("is not an http or https address");
  }
  if (g_uri_get_userinfo(uri.get()) != nullptr) {
    return bad("has a user name or password; the service takes those at sign-in, not here");
  }
  const char* host = g_uri_get_host(uri.get());
  if (host == nullptr || *host == '\0') {
    return bad("has no host");
  }
  // A missing port is reported as -1 and passes.
  if (g_uri_get_port(uri.get()) == 0) {
    return bad("has port 0");
  }
  // A lone question mark is refused too, since it gives an empty query, not a null one.
  if (g_uri_get_query(uri.get()) != nullptr || g_uri_get_fragment(uri.get()) != nullptr) {
    return bad("has a query or fragment; give the base address only");
  }
  std::string result = text;
  // A path of /api// becomes /api, and a bare / disappears. The rest stays as it was written, not
  // rebuilt from the parsed parts.
  while (result.ends_with('/')) {
    result.pop_back();
  }
  return result;
}

Result<std::string> choose_service_address(const AddressSources& sources) {
  std::optional<std::string> from_option;
  for (size_t at = 0; at < sources.args.size();) {
    OptionRead read = read_option(sources.args, at);
    if (read.error) {
      return *read.error;
    }
    if (read.value) {
      from_option = std::move(read.value);  // a later one wins, as with most programs
    }
    at = read.next;
  }
  std::optional<std::string> option_address;
  if (from_option) {
    // Only the last address given is checked; those it replaced are dropped.
    Result<std::string> checked = check_service_address(*from_option);
    if (!checked.ok()) {
      return bad(std::string(kApiUrlOption) + " " + checked.error().message);
    }
    option_address = std::move(checked).value();
  }

  std::optional<std::string> file_address;
  if (sources.config_text) {
    const std::string where = sources.config_path + ": ";
    // The false argument turns exceptions off, so broken text comes back as a discarded value.
    const nlohmann::json config = nlohmann::json::parse(*sources.config_text, nullptr, false);
    if (config.is_discarded()) {
      return bad(where + "not valid JSON");
    }
    if (!config.is_object()) {
      return bad(where + "must hold a JSON object");
    }
    // Unknown keys are errors, so a misspelt setting is reported instead of ignored. An empty
    // object passes and leaves file_address unset.
    for (const auto& [key, value] : config.items()) {
      if (key == kReceiptPrinterKey) {
        continue;  // the cash drawer's, read by read_receipt_printer
      }
      if (key != kConfigKey) {
        std::string message = where;
        message.append("unknown setting \"").append(key).append("\" (known: \"");
        message.append(kConfigKey).append("\", \"").append(kReceiptPrinterKey).append("\")");
        return bad(message);
      }
      if (!value.is_string()) {
        return bad(where + std::string(kConfigKey) + " must be a string");
      }
      Result<std::string> checked = check_service_address(value.get<std::string>());
      if (!checked.ok()) {
        return bad(where + std::string(kConfigKey) + " " + checked.error().message);
      }
      file_address = std::move(checked).value();
    }
  }

  if (option_address) {
    return *option_address;
  }
  if (file_address) {
    return *file_address;
  }
  // Checked only when no other source gave an address; the check also strips its trailing slashes.
  Result<std::string> built_in = check_service_address(sources.built_in);
  if (!built_in.ok()) {
    return bad("the built-in service address " + built_in.error().message);
  }
  return built_in;
}

}  // namespace mercavolt
