#include "window.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <optional>
#include <string>
#include <vector>

#include "app_config.h"
#include "compat.h"
#include "download_name.h"
#include "navigation.h"
#include "page_scripts.h"
#include "scheme.h"
#include "window_state.h"

namespace mercavolt {
namespace {

struct MainWindow {
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  const Bridge* bridge = nullptr;
  LinkOpener* opener = nullptr;
  std::filesystem::path download_dir;
  std::filesystem::path state_file;
  WindowState state;
  guint save_source = 0;
};

// --- bridge -----------------------------------------------------------------

gboolean on_bridge_message(WebKitUserContentManager*, JSCValue* message,
                           WebKitScriptMessageReply* reply, gpointer data) {
  auto* self = static_cast<MainWindow*>(data);
  JSCContext* js = jsc_value_get_context(message);
  auto send = [js, reply](const std::string& text) {
    JSCValue* value = jsc_value_new_string(js, text.c_str());
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
  };

  // The handler is reachable from every frame and does not say which one
  // posted; the token (only in the interface's own pages) and the top
  // document's address together keep other origins out.
  const char* page = webkit_web_view_get_uri(self->view);
  if (page == nullptr || !is_interface_uri(page) || !jsc_value_is_string(message)) {
    send(Bridge::encode(Error{ErrorCode::kBadRequest, "bridge message refused"}));
    return TRUE;
  }
  gchar* text = jsc_value_to_string(message);
  const std::string request(text);
  g_free(text);

  // Commands may answer later (keychain, desktop); keep the reply and its
  // JavaScript context alive until then.
  webkit_script_message_reply_ref(reply);
  g_object_ref(js);
  self->bridge->handle(request, [js, reply](const std::string& out) {
    JSCValue* value = jsc_value_new_string(js, out.c_str());
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
    g_object_unref(js);
    webkit_script_message_reply_unref(reply);
  });
  return TRUE;
}

void on_startup_mark(WebKitUserContentManager*, compat::ScriptMessage* message, gpointer) {
  gchar* text = jsc_value_to_string(compat::script_message_value(message));
  g_debug("startup %s", text);
  g_free(text);
}

void add_page_scripts(WebKitUserContentManager* manager, const WindowSetup& setup) {
  const std::string allowed = std::string(kOrigin) + "/*";
  const char* const allow_list[] = {allowed.c_str(), nullptr};
  auto add = [&](const std::string& source) {
    WebKitUserScript* script =
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
  };
  add(bridge_script(setup.bridge_token, setup.api_base_url));
  add(std::string(link_interception_script()));
  if (setup.startup_probe) {
    add(std::string(startup_probe_script()));
  }
}

// --- navigation ---------------------------------------------------------------

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer data) {
  auto* self = static_cast<MainWindow*>(data);
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    return FALSE;  // new windows are not created (no "create" handler); responses as usual
  }
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (uri != nullptr && is_allowed_navigation(uri)) {
    return FALSE;
  }
  webkit_policy_decision_ignore(decision);
  // A plain click on an outside link would otherwise do nothing at all: give
  // it to the desktop, under the same address check as the bridge command.
  if (uri != nullptr &&
      webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED) {
    if (is_openable_address(uri)) {
      self->opener->open(uri, [](const Status&) {});
      return TRUE;
    }
  }
  g_message("refused to leave the interface for %s", uri != nullptr ? uri : "(no address)");
  return TRUE;
}

// --- downloads ----------------------------------------------------------------

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer data) {
  auto* self = static_cast<MainWindow*>(data);
  std::error_code ec;
  std::filesystem::create_directories(self->download_dir, ec);
  const std::filesystem::path target = unique_destination(
      self->download_dir, safe_download_name(suggested != nullptr ? suggested : ""));
  compat::set_download_destination(download, target);
  g_message("saving a download to %s", target.c_str());
  return TRUE;
}

void on_download_failed(WebKitDownload*, GError* error, gpointer) {
  g_warning("download failed: %s", error->message);
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer data) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), data);
  g_signal_connect(download, "failed", G_CALLBACK(on_download_failed), nullptr);
}

// --- automation ---------------------------------------------------------------

WebKitWebView* on_automation_create_view(WebKitAutomationSession*, gpointer data) {
  return static_cast<MainWindow*>(data)->view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, kProductName);
  webkit_application_info_set_version(info, 0, 2, 3);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_view), data);
}

// --- size and position between runs ------------------------------------------

// Moving or resizing sends a stream of events; the file is written once the
// window has been still for this long, and again when it closes.
constexpr guint kStateSaveDelayMs = 500;

std::vector<ScreenRect> monitor_workareas() {
  std::vector<ScreenRect> areas;
  GdkDisplay* display = gdk_display_get_default();
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    GdkRectangle area;
    gdk_monitor_get_workarea(gdk_display_get_monitor(display, i), &area);
    areas.push_back(ScreenRect{area.x, area.y, area.width, area.height});
  }
  return areas;
}

// The saved state when the file is readable and the window would land where
// the user can reach it; nullopt starts the window as on the first run.
std::optional<WindowState> saved_window_state(const std::filesystem::path& file) {
  gchar* text = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(file.c_str(), &text, &length, nullptr)) {
    return std::nullopt;
  }
  std::optional<WindowState> state = parse_window_state(std::string_view(text, length));
  g_free(text);
  if (state && !is_on_a_monitor(state->frame, monitor_workareas())) {
    g_message("the saved window position is off every monitor; starting at %dx%d", kWindowWidth,
              kWindowHeight);
    return std::nullopt;
  }
  return state;
}

void save_window_state(MainWindow* self) {
  if (self->save_source != 0) {
    g_source_remove(self->save_source);
    self->save_source = 0;
  }
  const std::string text = format_window_state(self->state);
  GError* error = nullptr;
  if (g_mkdir_with_parents(self->state_file.parent_path().c_str(), 0700) != 0 ||
      !g_file_set_contents(self->state_file.c_str(), text.c_str(), static_cast<gssize>(text.size()),
                           &error)) {
    g_warning("cannot keep the window's size in %s: %s", self->state_file.c_str(),
              error != nullptr ? error->message : "cannot create its folder");
    g_clear_error(&error);
  }
}

gboolean on_state_save_due(gpointer data) {
  auto* self = static_cast<MainWindow*>(data);
  self->save_source = 0;
  save_window_state(self);
  return G_SOURCE_REMOVE;
}

void schedule_state_save(MainWindow* self) {
  if (self->save_source == 0) {
    self->save_source = g_timeout_add(kStateSaveDelayMs, on_state_save_due, self);
  }
}

gboolean on_window_configure(GtkWidget* widget, GdkEventConfigure*, gpointer data) {
  auto* self = static_cast<MainWindow*>(data);
  // A maximised window's size is the screen's; the size to come back to when
  // it is restored is the one from before.
  if (gtk_window_is_maximized(GTK_WINDOW(widget))) {
    return FALSE;
  }
  ScreenRect& frame = self->state.frame;
  gtk_window_get_position(GTK_WINDOW(widget), &frame.x, &frame.y);
  gtk_window_get_size(GTK_WINDOW(widget), &frame.width, &frame.height);
  schedule_state_save(self);
  return FALSE;
}

gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  auto* self = static_cast<MainWindow*>(data);
  if ((event->changed_mask & GDK_WINDOW_STATE_MAXIMIZED) != 0) {
    self->state.maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    schedule_state_save(self);
  }
  return FALSE;
}

void restore_window_state(MainWindow* self) {
  GtkWindow* window = GTK_WINDOW(self->window);
  self->state = WindowState{ScreenRect{0, 0, kWindowWidth, kWindowHeight}, false};
  const std::optional<WindowState> saved = saved_window_state(self->state_file);
  if (saved) {
    self->state = *saved;
    gtk_window_move(window, saved->frame.x, saved->frame.y);
  }
  gtk_window_set_default_size(window, self->state.frame.width, self->state.frame.height);
  if (self->state.maximized) {
    gtk_window_maximize(window);
  }
}

void on_view_close(WebKitWebView*, gpointer data) {
  gtk_widget_destroy(static_cast<MainWindow*>(data)->window);
}

void on_window_destroy(GtkWidget*, gpointer data) {
  auto* self = static_cast<MainWindow*>(data);
  save_window_state(self);
  self->window = nullptr;
  gtk_main_quit();
}

MainWindow* main_window = nullptr;

}  // namespace

void close_main_window() {
  if (main_window != nullptr && main_window->window != nullptr) {
    // The same path as the window's close button: the view is torn down in
    // order, so WebKit finishes writing website data before the loop ends.
    gtk_window_close(GTK_WINDOW(main_window->window));
  } else {
    gtk_main_quit();
  }
}

void open_main_window(const WindowSetup& setup, const Bridge& bridge, LinkOpener& opener) {
  // Lives as long as the process: the window is the whole program.
  auto* self = new MainWindow;
  self->bridge = &bridge;
  self->opener = &opener;
  self->download_dir = setup.download_dir;
  self->state_file = setup.window_state_file;
  main_window = self;

  WebKitWebContext* context = compat::new_web_context(setup.data_dir, setup.cache_dir);
  install_scheme(context, setup.files);
  g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), self);
  if (setup.automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), self);
  }

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  add_page_scripts(content, setup);
  g_signal_connect(content,
                   (std::string("script-message-with-reply-received::") + kBridgeHandler).c_str(),
                   G_CALLBACK(on_bridge_message), self);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kBridgeHandler,
                                                                         nullptr);
  if (setup.startup_probe) {
    g_signal_connect(content, (std::string("script-message-received::") + kStartupHandler).c_str(),
                     G_CALLBACK(on_startup_mark), nullptr);
    webkit_user_content_manager_register_script_message_handler(content, kStartupHandler);
  }

  WebKitSettings* settings = webkit_settings_new();
  // Compositing on the GPU buys nothing for forms and lists and costs tens of
  // megabytes per window.
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  if (setup.automation || setup.startup_probe) {
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
  }

  self->view = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, "settings",
      settings, "is-controlled-by-automation", setup.automation ? TRUE : FALSE, nullptr));
  // The context stays referenced for the life of the process: the view does
  // not own it, and the scheme handler and downloads hang off it.
  g_object_unref(settings);
  g_object_unref(content);
  g_signal_connect(self->view, "decide-policy", G_CALLBACK(on_decide_policy), self);
  g_signal_connect(self->view, "close", G_CALLBACK(on_view_close), self);

  self->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(self->window), kProductName);
  restore_window_state(self);
  gtk_container_add(GTK_CONTAINER(self->window), GTK_WIDGET(self->view));
  g_signal_connect(self->window, "destroy", G_CALLBACK(on_window_destroy), self);
  g_signal_connect(self->window, "configure-event", G_CALLBACK(on_window_configure), self);
  g_signal_connect(self->window, "window-state-event", G_CALLBACK(on_window_state), self);

  webkit_web_view_load_uri(self->view, kStartUri);
  gtk_widget_show_all(self->window);
}

}  // namespace mercavolt
