#!/usr/bin/env bash
# Checkout benchmark: a fresh service with 100,000 items, the interface in
# Chromium against it; p50/p95 from pressing "CHECKOUT & PRINT" to the receipt
# on screen, beside the service's own time for the same POST /sales, and their
# ratio. Prints figures; not part of `make test`.
#   bench/checkout/run.sh [--items N] [--runs N] [--trace DIR]
# --trace DIR keeps a Chromium trace and a CPU profile of the timed sales;
#   node bench/checkout/trace-summary.mjs DIR  shows where their time went.
set -euo pipefail
cd "$(dirname "$0")/../.."
[[ -x build/mercavolt-server ]] || { echo "checkout bench: build/mercavolt-server is missing; run make build" >&2; exit 1; }
[[ -x /usr/bin/chromium ]] || { echo "checkout bench: /usr/bin/chromium is missing" >&2; exit 1; }
exec node bench/checkout/measure.mjs "$(pwd)" "$@"
