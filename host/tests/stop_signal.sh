#!/usr/bin/env bash
# stop_signal.sh HOST SIGNAL: run inside a desktop session (desktop-session.sh).
# Once the interface is showing, SIGNAL must close the window the way its close
# button does and end the host with status 0, not kill it where it stands.
set -u
host=$1 signal=$2
log=$(mktemp)
trap 'rm -f "$log"' EXIT

G_MESSAGES_DEBUG=mercavolt "$host" >"$log" 2>&1 &
pid=$!
for _ in $(seq 300); do
  grep -q "loading-painted" "$log" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if ! grep -q "loading-painted" "$log"; then
  echo "the interface never showed:"; cat "$log"; kill -KILL "$pid" 2>/dev/null; exit 1
fi

kill "-$signal" "$pid"
for _ in $(seq 150); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "still running 15 s after $signal"; kill -KILL "$pid"; exit 1
fi
wait "$pid"
status=$?
echo "status after $signal: $status"
grep -q "$signal: closing the window" "$log" || { echo "no closing line:"; cat "$log"; exit 1; }
[[ $status -eq 0 ]]
