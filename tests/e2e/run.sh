#!/usr/bin/env bash
# Runs every scenario in tests/e2e/specs/ against the real host (build/mercavolt)
# in a throw-away desktop session: Xvfb, a D-Bus session bus and an unlocked
# gnome-keyring (lib/desktop-session.sh). Scenarios run one after another.
#   tests/e2e/run.sh                      every scenario
#   tests/e2e/run.sh specs/links.test.mjs  some of them
set -euo pipefail
cd "$(dirname "$0")"

build=${MERCAVOLT_BUILD_DIR:-../../build}
[[ -x "$build/mercavolt" ]] || { echo "e2e: $build/mercavolt is missing; run make build" >&2; exit 1; }
command -v WebKitWebDriver >/dev/null || { echo "e2e: WebKitWebDriver is missing (webkit2gtk-driver)" >&2; exit 1; }

if (($#)); then specs=("$@"); else specs=(specs/*.test.mjs); fi
exec lib/desktop-session.sh unlocked \
  node --test --test-concurrency=1 --test-timeout=180000 --test-reporter=spec "${specs[@]}"
