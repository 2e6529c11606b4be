// The reference for the start-up benchmark: the least a WebKitGTK program
// does to show a page. One 800x600 window, one web view with WebKit's default
// settings, a blank page whose one script writes "Loading…". It carries the
// same start-up probe as the host, so both report the same milestones.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>

#include "page_scripts.h"

namespace {

constexpr char kPage[] =
    "<!doctype html><html><head><meta charset='utf-8'><title>bare</title>"
    "<script src=\"data:text/javascript,document.addEventListener('DOMContentLoaded',"
    "()=>{const d=document.createElement('div');d.textContent='Loading\\u2026';"
    "document.body.append(d)})\"></script></head><body></body></html>";

void on_mark(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer) {
  gchar* text = jsc_value_to_string(webkit_javascript_result_get_js_value(message));
  std::fprintf(stderr, "startup %s\n", text);
  g_free(text);
}

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "bare: no display\n");
    return 101;
  }
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  WebKitUserScript* probe = webkit_user_script_new(
      mercavolt::startup_probe_script().data(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, probe);
  webkit_user_script_unref(probe);
  g_signal_connect(content, "script-message-received::mercavoltStartup", G_CALLBACK(on_mark),
                   nullptr);
  webkit_user_content_manager_register_script_message_handler(content, "mercavoltStartup");

  GtkWidget* view = webkit_web_view_new_with_user_content_manager(content);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), kPage, "about:blank");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
