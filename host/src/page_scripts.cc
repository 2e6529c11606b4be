/*
 * Holds three JavaScript sources as constant text and makes the token that the first of them
 * sends. bridge_script copies its template and fills two markers with the token and the service
 * address; the other two scripts are handed out unchanged, as views of static storage. The link
 * script looks up the object the bridge script defines only when a click arrives, so it does not
 * matter which of the two is injected first.
 */
#include "page_scripts.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>

namespace mercavolt {
namespace {

// The page's own scripts run after this one and may replace globals; keep
// references to what the bridge needs before they can.
constexpr std::string_view kBridgeTemplate = R"JS((() => {
  'use strict';
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers.mercavolt;
  if (!handler) return;
  const post = handler.postMessage.bind(handler);
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const token = '@TOKEN@';
  const apiBaseUrl = @API_BASE_URL@;
  const errorText = (e) =>
    e && typeof e.message === 'string' ? e.message : String(e);

  function invoke(command, args, options) {
    void options; // accepted for the interface's sake; nothing uses it
    return new Promise((resolve, reject) => {
      let request;
      try {
        request = stringify({ token, command: String(command), args: args === undefined ? {} : args });
      } catch (e) {
        reject(errorText(e));
        return;
      }
      post(request).then((text) => {
        let reply;
        try {
          reply = parse(text);
        } catch (e) {
          reject('malformed reply from the host');
          return;
        }
        if (reply && reply.ok === true) resolve(reply.value);
        else reject(reply && typeof reply.error === 'string' ? reply.error : 'unknown host error');
      }, (e) => reject(errorText(e)));
    });
  }

  Object.defineProperty(window, '__MERCAVOLT__', {
    value: Object.freeze({ invoke, apiBaseUrl }),
    enumerable: false,
    configurable: false,
    writable: false,
  });
})();
)JS";

// The walk goes up from the click target because a click can land on an element inside the anchor,
// such as an icon. An anchor without target _blank still ends the walk, but keeps its default
// action. The href property holds the resolved absolute address, so prefix tests are enough; on an
// SVG anchor it is an object instead of a string, and the attribute is read instead.
constexpr std::string_view kLinkInterception = R"JS((() => {
  'use strict';
  const outside = ['http://', 'https://', 'mailto:', 'tel:'];

  function onClick(event) {
    for (let el = event.target; el; el = el.parentElement) {
      if (!el.tagName || el.tagName.toLowerCase() !== 'a') continue;
      const href = typeof el.href === 'string' ? el.href : (el.getAttribute('href') || '');
      if (href !== '' && outside.some((p) => href.startsWith(p)) && el.target === '_blank') {
        event.preventDefault();
        const bridge = window.__MERCAVOLT__;
        if (bridge) {
          bridge.invoke('plugin:shell|open', { path: href }).catch((e) => {
            console.warn('[shell] Failed to open link:', e);
          });
        }
      }
      return; // the first anchor decides, whatever it decided
    }
  }

  function install() {
    if (document.body) document.body.addEventListener('click', onClick, true);
  }

  if (document.readyState === 'complete' || document.readyState === 'interactive') install();
  else document.addEventListener('DOMContentLoaded', install, true);
})();
)JS";

// Load events do not bubble, so the script listener has to capture them at the document. Each
// observer disconnects before it schedules its report, which keeps a mark from being sent twice. A
// mark's time is timeOrigin plus performance.now(): 1000000 and 250 give 1000250. The
// mercavoltStartup handler has to be registered before this script runs.
constexpr std::string_view kStartupProbe = R"JS((() => {
  'use strict';
  const handler = window.webkit.messageHandlers.mercavoltStartup;
  const origin = performance.timeOrigin;
  const report = (mark) =>
    handler.postMessage(JSON.stringify({ mark, at: origin + performance.now() }));

  let scriptSeen = false;
  document.addEventListener('load', (event) => {
    if (!scriptSeen && event.target instanceof HTMLScriptElement) {
      scriptSeen = true;
      report('first-script');
    }
  }, true);

  const observer = new MutationObserver(() => {
    if (!document.body || !document.body.textContent.includes('Loading\u2026')) return;
    observer.disconnect();
    // The frame that shows the text is painted once this frame's callbacks are
    // done; a task queued from inside requestAnimationFrame runs after it.
    requestAnimationFrame(() => setTimeout(() => report('loading-painted'), 0));
  });
  observer.observe(document, { childList: true, subtree: true, characterData: true });

  // A signed-in owner's first page: its figure cards hold the service's answer.
  const cards = new MutationObserver(() => {
    if (!document.querySelector('.stat-card-value')) return;
    cards.disconnect();
    requestAnimationFrame(() => setTimeout(() => report('dashboard-painted'), 0));
  });
  cards.observe(document, { childList: true, subtree: true });
})();
)JS";

}  // namespace

std::string bridge_script(std::string_view token, std::string_view api_base_url) {
  std::string script(kBridgeTemplate);
  const std::string_view token_marker = "@TOKEN@";
  // The token lands unescaped between single quotes, so it must hold no quote, backslash or line
  // break; the hex digits of new_bridge_token meet this. If the marker were renamed in the
  // template alone, find would return npos and replace would throw std::out_of_range.
  script.replace(script.find(token_marker), token_marker.size(), token);
  // A JSON string with everything outside ASCII escaped is a JavaScript string
  // literal too (U+2028 and U+2029 included).
  const std::string literal = nlohmann::json(std::string(api_base_url)).dump(-1, ' ', true);
  const std::string_view address_marker = "@API_BASE_URL@";
  // The literal brings its own double quotes, which is why the template has none around this
  // marker.
  script.replace(script.find(address_marker), address_marker.size(), literal);
  return script;
}

std::string_view link_interception_script() { return kLinkInterception; }

std::string_view startup_probe_script() { return kStartupProbe; }

std::string new_bridge_token() {
  std::random_device random;  // the kernel's generator on Linux
  std::string token;
  // Four 32-bit draws make 32 hex digits. Zero padding keeps the length fixed: a draw of 255
  // becomes 000000ff.
  for (int i = 0; i < 4; ++i) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(random()));
    token += part;
  }
  return token;
}

}  // namespace mercavolt
