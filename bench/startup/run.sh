#!/usr/bin/env bash
# Start-up time and idle memory of build/mercavolt against a bare WebKitGTK
# window (bare.cc) built here for the comparison, both in the same throw-away
# desktop session (Xvfb, D-Bus, unlocked keychain). Prints figures and ratios,
# and the time to a signed-in owner's dashboard cards against a local service.
#   bench/startup/run.sh [runs]     (default 7)
set -euo pipefail
cd "$(dirname "$0")"
root=../..
build=${MERCAVOLT_BUILD_DIR:-$root/build}
runs=${1:-7}

[[ -x "$build/mercavolt" ]] || { echo "startup bench: $build/mercavolt is missing; run make build" >&2; exit 1; }

bare=$build/bench/startup-bare
if [[ ! -x "$bare" || bare.cc -nt "$bare" || $root/host/src/page_scripts.cc -nt "$bare" ]]; then
  mkdir -p "$(dirname "$bare")"
  # shellcheck disable=SC2046  # pkg-config prints several flags on purpose
  g++ -std=c++20 -O2 -I"$root/host/src" bare.cc "$root/host/src/page_scripts.cc" -o "$bare" \
    $(pkg-config --cflags --libs gtk+-3.0 webkit2gtk-4.1)
fi

# With the service built, the window is also timed to a signed-in owner's dashboard.
signed_in=()
[[ -x $root/build/mercavolt-server ]] && signed_in=(--signed-in)

"$root/tests/e2e/lib/desktop-session.sh" unlocked \
  node measure.mjs "$runs" "mercavolt=$(realpath "$build/mercavolt")" "bare=$(realpath "$bare")" \
  "${signed_in[@]}" \
  2> >(grep --line-buffered -v -E "dbus-daemon|SpiRegistry|X connection" >&2) | grep -v SpiRegistry
