#!/usr/bin/env bash
# Brotli size of what the interface loads before the sign-in screen is painted
# (and of the chart chunk, which must not be part of it),
# against the reference build's 571,254 bytes. Measures the built dist/
# (MERCAVOLT_DIST_DIR to measure another build) in Chromium.
#   bench/ui-size/run.sh
set -euo pipefail
cd "$(dirname "$0")"
root=../..
dist=${MERCAVOLT_DIST_DIR:-$root/dist}
[[ -f "$dist/index.html" ]] || { echo "ui-size bench: $dist/index.html is missing; run make build" >&2; exit 1; }
[[ -x /usr/bin/chromium ]] || { echo "ui-size bench: /usr/bin/chromium is missing" >&2; exit 1; }
exec node measure.mjs "$dist" "$root/ui" 571254
