#!/usr/bin/env bash
# Formatting: clang-format (the root .clang-format) over the C++ of host/,
# server/ and bench/, and Prettier over the interface. Changes nothing; any
# file that is not formatted fails.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
mapfile -t sources < <(git ls-files 'host/*.cc' 'host/*.h' 'server/*.cc' 'server/*.h' \
  'bench/*.cc' 'bench/*.h')
if ((${#sources[@]})); then
  clang-format --dry-run --Werror "${sources[@]}" || status=1
fi
(cd ui && npm run --silent format:check) || status=1
exit "$status"
