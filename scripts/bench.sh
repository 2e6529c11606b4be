#!/usr/bin/env bash
# Runs every benchmark under bench/ in turn; each prints its own figures.
# bench/service also compares the storage engines on a throw-away PostgreSQL
# server (scripts/pg-test-server.sh) with durability left on, as a shop would
# run it; without PostgreSQL that part is skipped.
set -uo pipefail
cd "$(dirname "$0")/.."

pg_url=$(scripts/pg-test-server.sh start --durable) || pg_url=
if [[ -n $pg_url ]]; then
  trap 'scripts/pg-test-server.sh stop "$pg_url"' EXIT
else
  echo "no PostgreSQL server for the engines comparison; it is skipped" >&2
fi

for b in bench/*/run.sh; do
  [[ -x "$b" ]] || continue
  args=()
  [[ $b == bench/service/run.sh && -n $pg_url ]] && args=(--pg-server "$pg_url")
  echo "=== ${b%/run.sh}"
  "$b" "${args[@]}" || echo "=== ${b%/run.sh}: did not finish"
done
