#!/usr/bin/env bash
# Formatting and static checks, then the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files 'host/*.cc' 'host/*.h' 'server/*.cc' 'server/*.h')
if ((${#sources[@]})); then
  clang-format --dry-run --Werror "${sources[@]}"
  clang-tidy -p build --quiet "${sources[@]/%/}" 2>/dev/null | grep -E 'warning|error' && exit 1 || true
fi
(cd ui && npm run --silent typecheck && npm run --silent lint && npm run --silent format:check)
scripts/test.sh
