#!/usr/bin/env bash
# Every test: C++ unit and functional tests (ctest), the interface's tests
# (vitest, lint, types) and the end-to-end scenarios on the real host.
# Runs every stage, then fails if any stage failed.
set -uo pipefail
cd "$(dirname "$0")/.."

failed=()
stage() {
  local name=$1; shift
  echo "=== $name"
  if "$@"; then echo "=== $name: ok"; else echo "=== $name: FAILED"; failed+=("$name"); fi
}

stage "C++ tests" ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600
stage "interface types" bash -c 'cd ui && npm run --silent typecheck'
stage "interface lint" bash -c 'cd ui && npm run --silent lint'
stage "interface tests" bash -c 'cd ui && npx vitest run'
if [[ -x tests/e2e/run.sh ]]; then
  stage "end-to-end" tests/e2e/run.sh
fi

if ((${#failed[@]})); then
  echo "FAILED stages: ${failed[*]}"
  exit 1
fi
echo "all test stages passed"
