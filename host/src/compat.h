// Differences between WebKitGTK releases live here and nowhere else.
#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>

#if !WEBKIT_CHECK_VERSION(2, 40, 0)
#error "Mercavolt needs WebKitGTK 2.40 or newer (script message replies, download paths)"
#endif

namespace mercavolt::compat {

// Website data (local storage above all) and caches in fixed per-user folders.
// With the GTK 4 API this becomes a WebKitNetworkSession.
inline WebKitWebContext* new_web_context(const std::filesystem::path& data_dir,
                                         const std::filesystem::path& cache_dir) {
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-data-directory", data_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);
  return context;
}

// Since 2.40 the destination is a file path (it used to be a URI).
inline void set_download_destination(WebKitDownload* download, const std::filesystem::path& path) {
  webkit_download_set_destination(download, path.c_str());
}

// "script-message-received" hands over a WebKitJavascriptResult in the GTK 3
// API (a JSCValue directly in the GTK 4 one).
using ScriptMessage = WebKitJavascriptResult;
inline JSCValue* script_message_value(ScriptMessage* message) {
  return webkit_javascript_result_get_js_value(message);
}

}  // namespace mercavolt::compat
