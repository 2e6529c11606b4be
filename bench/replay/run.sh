#!/usr/bin/env bash
# Replay benchmark: a day of 5,000 sales of three lines queued offline, replayed by the interface's own
# replay pass against the real service (fresh data directory, free port), with
# the rate of the same sales posted directly beside it, the ratio, and the
# duplicates and missing sales found afterwards (both must be 0). Not part of
# `make test`. Also the queue's share of an offline checkout (p95) with the day queued
# against an empty queue, as a ratio, and then the whole offline checkout in the real
# window (press to receipt painted, host-checkout.mjs) the same way. Environment:
# REPLAY_SALES (default 5000), REPLAY_PRESSES (default 200), HOST_PRESSES (default 60).
set -euo pipefail
cd "$(dirname "$0")/../.."
if [[ ! -x build/mercavolt-server ]]; then
  echo "build/mercavolt-server is missing: run 'make build' first" >&2
  exit 1
fi
if [[ ! -d ui/node_modules ]]; then
  echo "ui/node_modules is missing: run 'make build' first" >&2
  exit 1
fi

work=$(mktemp -d)
log="$work/service.log"
build/mercavolt-server --data-dir "$work/data" --port 0 --seed-demo >"$log" 2>&1 &
pid=$!
cleanup() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

base=""
for _ in $(seq 1 100); do
  base=$(grep -o 'http://127\.0\.0\.1:[0-9]*/api/v1' "$log" | head -n 1 || true)
  [[ -n "$base" ]] && break
  sleep 0.1
done
if [[ -z "$base" ]]; then
  echo "the service did not start:" >&2
  cat "$log" >&2
  exit 1
fi
password=$(sed -n 's/^ *Owner: *\([^ ]*\) *temporary password: *\(.*\)$/\2/p' "$log")
email=$(sed -n 's/^ *Owner: *\([^ ]*\) *temporary password: .*$/\1/p' "$log")

(cd ui && REPLAY_EMAIL="$email" REPLAY_PASSWORD="$password" VITE_API_BASE_URL="$base" \
  npx vitest run --config ../bench/replay/vitest.config.mjs)

if [[ ! -x build/mercavolt ]]; then
  echo "build/mercavolt is missing: the checkout in the window is not measured" >&2
  exit 1
fi
tests/e2e/lib/desktop-session.sh unlocked \
  node bench/replay/host-checkout.mjs --queued "${REPLAY_SALES:-5000}" --presses "${HOST_PRESSES:-60}" \
  2> >(grep --line-buffered -v -E "dbus-daemon|SpiRegistry|X connection" >&2)
