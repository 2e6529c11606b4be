#!/usr/bin/env bash
# Every check: formatting and clang-tidy, C++ unit and functional tests
# (ctest), the interface's tests (vitest, lint, types) and the end-to-end
# scenarios on the real host. Runs every stage, then fails if any failed.
set -uo pipefail
cd "$(dirname "$0")/.."

failed=()
stage() {
  local name=$1; shift
  echo "=== $name"
  if "$@"; then echo "=== $name: ok"; else echo "=== $name: FAILED"; failed+=("$name"); fi
}

stage "formatting" scripts/format-check.sh
stage "clang-tidy" scripts/tidy.sh
stage "C++ tests" ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600
stage "interface types" bash -c 'cd ui && npm run --silent typecheck'
stage "interface lint" bash -c 'cd ui && npm run --silent lint'
stage "interface tests" bash -c 'cd ui && npx vitest run'
stage "end-to-end" tests/e2e/run.sh

if ((${#failed[@]})); then
  echo "FAILED stages: ${failed[*]}"
  exit 1
fi
echo "all test stages passed"
