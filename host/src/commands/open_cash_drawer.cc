/*
 * Answers the drawer command by sending the pulse either straight to a device file or through an
 * lp process. The device path replies before the command returns, while the queue path replies
 * from on_lp_done once lp has exited. An LpRun carries the reply across that wait, and each path
 * ends in one reply.
 */
#include <gio/gio.h>

#include <memory>

#include "commands.h"

namespace mercavolt {
namespace {

// Lives from the spawn of lp until it has exited.
struct LpRun {
  CommandReply reply;
  std::string queue;
};

void on_lp_done(GObject* source, GAsyncResult* result, gpointer data) {
  // Takes back ownership of the LpRun, so every return below frees it.
  std::unique_ptr<LpRun> run(static_cast<LpRun*>(data));
  GSubprocess* lp = G_SUBPROCESS(source);
  GBytes* err_bytes = nullptr;
  GError* error = nullptr;
  // Failure here means talking to lp went wrong; an lp that ran and reported an error is handled
  // further down.
  if (!g_subprocess_communicate_finish(lp, result, nullptr, &err_bytes, &error)) {
    run->reply(Error{ErrorCode::kFailed, std::string("lp failed: ") + error->message});
    g_error_free(error);
    return;
  }
  std::string said;
  if (err_bytes != nullptr) {
    gsize size = 0;
    const auto* text = static_cast<const char*>(g_bytes_get_data(err_bytes, &size));
    said.assign(text != nullptr ? text : "", size);
    g_bytes_unref(err_bytes);
    // Keeps the first line so the page gets a one-line error. Without a newline find gives npos
    // and the whole text stays.
    said = said.substr(0, said.find('\n'));
  }
  // The finished communicate call has also waited for lp to exit, so its status is known. A
  // non-zero exit or death by a signal counts as a refusal.
  if (!g_subprocess_get_successful(lp)) {
    run->reply(Error{ErrorCode::kFailed, "the printer queue " + run->queue + " refused the pulse" +
                                             (said.empty() ? "" : ": " + said)});
    return;
  }
  run->reply(Json(nullptr));
}

// lp is given an argument vector, never a shell line, and a queue name that
// passed is_queue_name, so nothing in the setting reaches a shell.
void send_to_queue(const std::string& lp_program, const std::string& queue,
                   const CommandReply& reply) {
  const char* argv[] = {lp_program.c_str(), "-d", queue.c_str(), "-o", "raw", nullptr};
  GError* error = nullptr;
  GSubprocess* lp =
      g_subprocess_newv(argv,
                        static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDIN_PIPE |
                                                      G_SUBPROCESS_FLAGS_STDOUT_SILENCE |
                                                      G_SUBPROCESS_FLAGS_STDERR_PIPE),
                        &error);
  // No LpRun exists yet, so on_lp_done will not run and the reply must be sent here.
  if (lp == nullptr) {
    reply(Error{ErrorCode::kUnavailable,
                "cannot run " + lp_program + " (is cups-client installed?): " + error->message});
    g_error_free(error);
    return;
  }
  // The length is passed explicitly because the pulse contains a zero byte, which would end a C
  // string early.
  GBytes* pulse = g_bytes_new(kDrawerPulse.data(), kDrawerPulse.size());
  // LpRun copies reply and queue, since the references may be gone by the time lp exits.
  g_subprocess_communicate_async(lp, pulse, nullptr, on_lp_done, new LpRun{reply, queue});
  g_bytes_unref(pulse);
  g_object_unref(lp);  // the pending call holds its own reference
}

}  // namespace

Command open_cash_drawer_command(const DrawerSetup& setup) {
  // The setup is captured by value, so the caller's object may be a temporary.
  return [setup](const Json& args, const CommandReply& reply) {
    if (!args.empty()) {
      reply(Error{ErrorCode::kInvalidArgument, "open_cash_drawer takes no arguments"});
      return;
    }
    // Checked before the printer: a refused setting leaves the printer empty too, and the page
    // would otherwise be told that none is set up.
    if (setup.setting_error) {
      reply(Error{ErrorCode::kInvalidArgument,
                  "The cash drawer setting is wrong: " + *setup.setting_error});
      return;
    }
    if (!setup.printer) {
      reply(Error{ErrorCode::kUnavailable, kNoCashDrawer});
      return;
    }
    if (setup.printer->kind == ReceiptPrinter::Kind::kQueue) {
      send_to_queue(setup.lp_program, setup.printer->target, reply);
      return;
    }
    const Status sent = write_drawer_pulse(setup.printer->target);
    sent.ok() ? reply(Json(nullptr)) : reply(sent.error());
  };
}

}  // namespace mercavolt
