// Start-up: check what the window needs, wire the commands, open the window
// and run the event loop until it closes. A failure before the window exists
// ends the process with status 101 and one line on stderr.
#include <glib-unix.h>
#include <gtk/gtk.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app_config.h"
#include "bridge.h"
#include "commands/commands.h"
#include "embedded_files.h"
#include "file_table.h"
#include "link_opener.h"
#include "page_scripts.h"
#include "secret_store.h"
#include "service_address.h"
#include "window.h"
#include "window_state.h"

namespace {

using namespace mercavolt;

[[noreturn]] void fail_startup(const std::string& reason) {
  std::fprintf(stderr, "mercavolt: cannot start: %s\n", reason.c_str());
  std::exit(kStartupFailureStatus);
}

// Long enough to type a password into the desktop's unlock prompt, short
// enough that a keychain nobody can unlock does not hold the sign-in forever.
constexpr std::chrono::seconds kKeychainTimeout{20};

std::filesystem::path download_folder() {
  const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  return dir != nullptr ? std::filesystem::path(dir)
                        : std::filesystem::path(g_get_home_dir()) / "Downloads";
}

// The config file's text; nullopt when it does not exist. Any other failure
// to read it ends start-up: running against the built-in service while the
// user's setting is ignored would look like lost data.
std::optional<std::string> read_config_file(const std::filesystem::path& path) {
  gchar* text = nullptr;
  gsize length = 0;
  GError* error = nullptr;
  if (!g_file_get_contents(path.c_str(), &text, &length, &error)) {
    if (g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT)) {
      g_error_free(error);
      return std::nullopt;
    }
    const std::string reason = error->message;
    g_error_free(error);
    fail_startup("cannot read the config file: " + reason);
  }
  std::string contents(text, length);
  g_free(text);
  return contents;
}

std::filesystem::path config_path() {
  return std::filesystem::path(g_get_user_config_dir()) / "mercavolt" / kConfigFileName;
}

std::string service_address(int argc, char** argv, const std::optional<std::string>& config) {
  AddressSources sources;
  sources.args.assign(argv + 1, argv + argc);
  sources.config_path = config_path().string();
  sources.config_text = config;
  sources.built_in = kBuiltInApiBaseUrl;
  Result<std::string> chosen = choose_service_address(sources);
  if (!chosen.ok()) {
    fail_startup(chosen.error().message);
  }
  return std::move(chosen).value();
}

// A wrong drawer setting does not stop the till from selling: the host
// starts, and pressing "Open Drawer" says what is wrong with the setting.
DrawerSetup drawer_setup(const std::optional<std::string>& config) {
  DrawerSetup drawer;
  if (!config) {
    return drawer;
  }
  Result<std::optional<ReceiptPrinter>> printer = read_receipt_printer(*config);
  if (printer.ok()) {
    drawer.printer = printer.value();
  } else {
    drawer.setting_error = printer.error().message;
    g_warning("%s: %s", config_path().c_str(), printer.error().message.c_str());
  }
  return drawer;
}

// A shutdown, a logout or Ctrl+C ends the program the way closing the window
// does: the web view is torn down in order and the exit status is 0. Dying
// on the signal would skip both.
gboolean on_stop_signal(gpointer name) {
  g_message("%s: closing the window", static_cast<const char*>(name));
  close_main_window();
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  g_set_application_name(kProductName);
  if (!gtk_init_check(&argc, &argv)) {
    fail_startup("no display to open the window on (is DISPLAY or WAYLAND_DISPLAY set?)");
  }
  // After GTK has taken its own options (--display and the like) from argv.
  const std::optional<std::string> config = read_config_file(config_path());
  const std::string api_base_url = service_address(argc, argv, config);

  const auto files = embedded_files();
  const Lookup index = find_file(files, "/index.html");
  if (index.file == nullptr || index.fell_back) {
    fail_startup("the embedded interface has no index.html (was dist/ built?)");
  }

  WindowSetup setup;
  setup.files = files;
  setup.data_dir = std::filesystem::path(g_get_user_data_dir()) / "mercavolt";
  setup.cache_dir = std::filesystem::path(g_get_user_cache_dir()) / "mercavolt";
  setup.download_dir = download_folder();
  setup.window_state_file = config_path().parent_path() / kWindowStateFileName;
  if (g_mkdir_with_parents(setup.data_dir.c_str(), 0700) != 0) {
    fail_startup("cannot create the data folder " + setup.data_dir.string());
  }
  // WebKitWebDriver announces itself through the inspector address it gives
  // the browser it starts; nobody else enables automation.
  setup.automation = g_getenv("WEBKIT_INSPECTOR_SERVER") != nullptr;
  setup.startup_probe = !g_log_writer_default_would_drop(G_LOG_LEVEL_DEBUG, G_LOG_DOMAIN);
  setup.bridge_token = new_bridge_token();
  setup.api_base_url = api_base_url;
  g_debug("business service at %s", api_base_url.c_str());

  LibsecretStore store(kKeychainTimeout);
  std::unique_ptr<LinkOpener> opener;
  if (setup.automation) {
    opener = std::make_unique<RecordingLinkOpener>(setup.data_dir / "opened-links.jsonl");
  } else {
    GdkAppLaunchContext* launch = gdk_display_get_app_launch_context(gdk_display_get_default());
    opener = std::make_unique<DesktopLinkOpener>(G_APP_LAUNCH_CONTEXT(launch));
    g_object_unref(launch);
  }

  Bridge bridge(setup.bridge_token);
  add_commands(bridge, store, *opener, drawer_setup(config));

  open_main_window(setup, bridge, *opener);
  g_unix_signal_add(SIGTERM, on_stop_signal, const_cast<char*>("SIGTERM"));
  g_unix_signal_add(SIGINT, on_stop_signal, const_cast<char*>("SIGINT"));
  gtk_main();
  return 0;
}
