#!/usr/bin/env bash
# Starts the business service with a demo business (created once, in the user's
# data folder) and opens the desktop window. The service stops with the window.
set -euo pipefail
cd "$(dirname "$0")/.."

server_pid=""
if [[ -x build/mercavolt-server ]]; then
  build/mercavolt-server --seed-demo &
  server_pid=$!
  trap '[[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null || true' EXIT
fi
build/mercavolt
