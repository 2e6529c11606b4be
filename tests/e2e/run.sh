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
# Every scenario starts its services on free ports and points the host at
# them, so runs on one machine do not meet. They test a copy of the binaries
# and the interface files they embed, taken between two builds of the tree
# (scripts/build-lock.sh), so a rebuild during the run changes nothing under test.
root=$(cd "$build/.." && pwd)
source ../../scripts/build-lock.sh
snapshot=$(mktemp -d "${TMPDIR:-/tmp}/mercavolt-e2e-build.XXXXXX")
trap 'rm -rf "$snapshot"' EXIT
mkdir -p "$snapshot/build"
exec 8>"$(build_lock_file "$root")"
flock 8
cp "$build/mercavolt" "$build/mercavolt-server" "$snapshot/build/"
cp -r "${MERCAVOLT_DIST_DIR:-$build/../dist}" "$snapshot/dist"
exec 8>&-
export MERCAVOLT_BUILD_DIR=$snapshot/build MERCAVOLT_DIST_DIR=$snapshot/dist

# The limit covers a whole file too: the longest (offline-sales) rings up 200
# sales through the screen, which takes a few minutes.
lib/desktop-session.sh unlocked \
  node --test --test-concurrency=1 --test-timeout=600000 --test-reporter=spec "${specs[@]}"
