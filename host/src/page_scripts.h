// Scripts the window injects at document start into pages of the interface's
// origin (top frame only).
#pragma once

#include <string>
#include <string_view>

namespace mercavolt {

// Name of the script message handler the bridge script posts to.
inline constexpr char kBridgeHandler[] = "mercavolt";
// Name of the handler the start-up probe posts to (debug runs only).
inline constexpr char kStartupHandler[] = "mercavoltStartup";

// Defines `window.__MERCAVOLT__.invoke(command, args, options)`, the one door
// from the interface to the host. It resolves with the command's JSON reply
// and rejects with the error text (a string). `options` is accepted and
// ignored. Every request carries `token`, which no other origin can read.
// Beside it, `window.__MERCAVOLT__.apiBaseUrl` is the business service's
// address chosen at start-up (read-only data, not a command).
std::string bridge_script(std::string_view token, std::string_view api_base_url);

// Sends clicks on target="_blank" anchors to http(s), mailto and tel
// addresses to the desktop's handler ("plugin:shell|open") instead of the view.
std::string_view link_interception_script();

// Debug runs only (G_MESSAGES_DEBUG naming the "mercavolt" domain): reports
// when the page's first script has run and when "Loading…" has been painted,
// as epoch milliseconds, for the start-up benchmark.
std::string_view startup_probe_script();

// A fresh unguessable token for one run of the host.
std::string new_bridge_token();

}  // namespace mercavolt
