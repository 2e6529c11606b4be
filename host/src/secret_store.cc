/*
 * Runs keychain reads, writes and deletes as asynchronous libsecret calls, each with its own time
 * limit. An operation allocates a Call and passes it as user data; the completion function takes
 * it back into a unique_ptr, reports through done and frees it on every path. A timer that fires
 * first only cancels, and the same completion function then reports the failure. Both run on the
 * main loop, so the fields of a Call are used without a lock.
 */
#include "secret_store.h"

#include <gio/gio.h>
#include <glib.h>
#include <libsecret/secret.h>

#include <memory>
#include <utility>

#include "app_config.h"

namespace mercavolt {
namespace {

// The entry with a null name ends the attribute list. With SECRET_SCHEMA_NONE libsecret matches
// the schema name as well as the attributes, so a changed kAppId would leave entries already
// stored unfound.
const SecretSchema* schema() {
  static const SecretSchema kSchema = {kAppId,
                                       SECRET_SCHEMA_NONE,
                                       {
                                           {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                           {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                           {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       },
                                       0,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr};
  return &kSchema;
}

// One keychain call in flight: owns the cancellable and the time-out source,
// and is freed by the completion callback (which libsecret always calls, also
// after a cancellation).
template <typename Callback>
struct Call {
  std::string key;
  const char* verb;
  Callback done;
  GCancellable* cancellable = g_cancellable_new();
  // Zero means that no timer is pending.
  guint timer = 0;
  bool timed_out = false;

  // The limit starts to run here, before the libsecret call is issued. The count is narrowed to
  // guint, so the timeout must not be negative.
  Call(std::string k, const char* v, Callback d, std::chrono::milliseconds timeout)
      : key(std::move(k)), verb(v), done(std::move(d)) {
    timer = g_timeout_add(static_cast<guint>(timeout.count()), &Call::on_timeout, this);
  }
  // An answer that comes in time leaves the timer pending; without its removal on_timeout would
  // later run on freed memory.
  ~Call() {
    if (timer != 0) {
      g_source_remove(timer);
    }
    g_object_unref(cancellable);
  }
  // The timer and libsecret both hold this object's address, and a copy would release the same
  // timer and cancellable a second time.
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

  static gboolean on_timeout(gpointer data) {
    auto* self = static_cast<Call*>(data);
    // Returning G_SOURCE_REMOVE destroys the source, so its id is cleared to keep the destructor
    // from removing it again.
    self->timer = 0;
    // Set before the cancellation, so that failure can tell a time-out from other errors.
    self->timed_out = true;
    g_cancellable_cancel(self->cancellable);
    return G_SOURCE_REMOVE;
  }

  // Turns a libsecret failure into the reply's error text, and logs it with
  // the likely cause. Never logs a value.
  Error failure(GError* error) const {
    Error e{ErrorCode::kFailed, error != nullptr ? error->message : "unknown keychain error"};
    // Tested first, because the error that follows a time-out is normally just the cancellation
    // and would not explain the cause.
    if (timed_out) {
      e = {ErrorCode::kUnavailable,
           "the keychain did not answer in time (is it locked with no one to unlock it?)"};
    } else if (error != nullptr &&
               g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN)) {
      e.code = ErrorCode::kUnavailable;
    }
    g_warning("keychain %s of \"%s\" failed: %s (is a Secret Service running and unlocked?)", verb,
              key.c_str(), e.message.c_str());
    return e;
  }
};

using GetCall = Call<SecretStore::GetDone>;
using StatusCall = Call<SecretStore::Done>;

void on_lookup(GObject*, GAsyncResult* res, gpointer data) {
  // Held until the function returns, so the Call outlives the done it invokes.
  std::unique_ptr<GetCall> call(static_cast<GetCall*>(data));
  GError* error = nullptr;
  // The binary forms keep a value exactly as given, including any NUL.
  SecretValue* secret = secret_password_lookup_binary_finish(res, &error);
  if (error != nullptr) {
    Error e = call->failure(error);
    g_error_free(error);
    call->done(std::move(e));
    return;
  }
  // Neither error nor secret means there is no entry. A stored empty string is different: it
  // arrives as a value of length 0.
  if (secret == nullptr) {
    call->done(std::optional<std::string>());
    return;
  }
  gsize length = 0;
  const gchar* bytes = secret_value_get(secret, &length);
  std::optional<std::string> value(std::in_place, bytes, length);
  // The optional holds its own copy of the bytes by now, so the secret can go before done runs.
  secret_value_unref(secret);
  call->done(std::move(value));
}

// Shared by store and clear, which differ only in their finish function. libsecret's callback has
// no room for that fourth argument, so on_store and on_clear supply it.
void on_status(GObject*, GAsyncResult* res, gpointer data,
               gboolean (*finish)(GAsyncResult*, GError**)) {
  std::unique_ptr<StatusCall> call(static_cast<StatusCall*>(data));
  GError* error = nullptr;
  finish(res, &error);  // for clear, FALSE without error just means "nothing was stored"
  if (error != nullptr) {
    Error e = call->failure(error);
    g_error_free(error);
    call->done(std::move(e));
    return;
  }
  call->done(ok_status());
}

void on_store(GObject* source, GAsyncResult* res, gpointer data) {
  on_status(source, res, data, secret_password_store_finish);
}

void on_clear(GObject* source, GAsyncResult* res, gpointer data) {
  on_status(source, res, data, secret_password_clear_finish);
}

}  // namespace

LibsecretStore::LibsecretStore(std::chrono::milliseconds timeout) : timeout_(timeout) {}

void LibsecretStore::get(const std::string& key, GetDone done) {
  auto* call = new GetCall(key, "read", std::move(done), timeout_);
  secret_password_lookup(schema(), call->cancellable, on_lookup, call, "service", kAppId, "account",
                         call->key.c_str(), nullptr);
}

void LibsecretStore::set(const std::string& key, const std::string& value, Done done) {
  auto* call = new StatusCall(key, "write", std::move(done), timeout_);
  // The label is only for display; lookups go by the attributes.
  const std::string label = std::string(kProductName) + ": " + key;
  SecretValue* secret =
      secret_value_new(value.data(), static_cast<gssize>(value.size()), "text/plain");
  // If an item with the same attributes exists in the collection, libsecret updates it, so set
  // also overwrites.
  secret_password_store_binary(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret,
                               call->cancellable, on_store, call, "service", kAppId, "account",
                               call->key.c_str(), nullptr);
  secret_value_unref(secret);
}

void LibsecretStore::remove(const std::string& key, Done done) {
  auto* call = new StatusCall(key, "delete", std::move(done), timeout_);
  secret_password_clear(schema(), call->cancellable, on_clear, call, "service", kAppId, "account",
                        call->key.c_str(), nullptr);
}

}  // namespace mercavolt
