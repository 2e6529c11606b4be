#!/usr/bin/env bash
# Runs every benchmark under bench/ in turn; each prints its own figures.
set -uo pipefail
cd "$(dirname "$0")/.."
for b in bench/*/run.sh; do
  [[ -x "$b" ]] || continue
  echo "=== ${b%/run.sh}"
  "$b" || echo "=== ${b%/run.sh}: did not finish"
done
