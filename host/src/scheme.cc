/*
 * Answers requests for the interface's scheme from the embedded file table, entirely in memory.
 * install_scheme registers on_request together with a heap-allocated view of the table; each
 * request's path is then decoded, looked up and decompressed. Every path through on_request
 * finishes the request once, with either an error or a response of status 200.
 */
#include "scheme.h"

#include <libsoup/soup.h>

#include <string>

#include "app_config.h"
#include "file_table.h"

namespace mercavolt {
namespace {

struct SchemeData {
  std::span<const EmbeddedFile> files;
};

// Finishes the request, so the caller must return straight after it. The GError stays owned here
// and is freed after the call.
void fail(WebKitURISchemeRequest* request, const std::string& message) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message.c_str());
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

void on_request(WebKitURISchemeRequest* request, gpointer user_data) {
  const auto* data = static_cast<const SchemeData*>(user_data);
  const char* raw_path = webkit_uri_scheme_request_get_path(request);
  gchar* decoded = g_uri_unescape_string(raw_path != nullptr ? raw_path : "", nullptr);
  // Unescaping returns null for a broken escape such as %zz; the raw path is then looked up as it
  // stands.
  const std::string path = decoded != nullptr ? decoded : (raw_path != nullptr ? raw_path : "");
  g_free(decoded);

  const Lookup found = find_file(data->files, path);
  if (found.file == nullptr) {
    fail(request, "no interface file for " + path + ", and no index.html either");
    return;
  }
  if (found.fell_back) {
    g_debug("asset %s not found, falling back to index.html", path.c_str());
  }
  Result<std::string> body = decompress(*found.file);
  if (!body.ok()) {
    g_warning("%s", body.error().message.c_str());
    fail(request, body.error().message);
    return;
  }

  // The body moves to the heap because it can be read after this function has returned. The GBytes
  // points into the string without copying and deletes it with its last reference.
  auto* owned = new std::string(std::move(body).value());
  GBytes* bytes = g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, 200, nullptr);
  // Typed by the file served, not by the path asked for, so a fallback gets the type of
  // index.html.
  const std::string type(content_type_for(found.file->path));
  webkit_uri_scheme_response_set_content_type(response, type.c_str());
  // Also as a header, so that scripts reading a fetch() response see it.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", type.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
  // The objects hold their own references to one another, so dropping these leaves the body alive
  // until it has been read.
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace

void install_scheme(WebKitWebContext* context, std::span<const EmbeddedFile> files) {
  webkit_web_context_register_uri_scheme(context, kScheme, on_request, new SchemeData{files},
                                         [](gpointer p) { delete static_cast<SchemeData*>(p); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
}

}  // namespace mercavolt
