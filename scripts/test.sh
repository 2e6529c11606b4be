#!/usr/bin/env bash
# Every check: formatting and clang-tidy, C++ unit and functional tests
# (ctest), the service's tests again on PostgreSQL (a throw-away server from
# scripts/pg-test-server.sh; skipped with a message only when PostgreSQL cannot
# be installed), the interface's tests (vitest, lint, types) and the end-to-end
# scenarios on the real host. Runs every stage, then fails if any failed.
# `scripts/test.sh --postgres-only` runs the PostgreSQL stage alone.
set -uo pipefail
cd "$(dirname "$0")/.."

failed=()
stage() {
  local name=$1; shift
  echo "=== $name"
  if "$@"; then echo "=== $name: ok"; else echo "=== $name: FAILED"; failed+=("$name"); fi
}

# The service's tests again, each service on a fresh database of a
# throw-away PostgreSQL server that is stopped however the run ends.
service_tests_on_postgres() {
  local status
  pg_url=$(scripts/pg-test-server.sh start)
  status=$?
  if [[ $status -eq 3 ]]; then
    echo "SKIPPED: the service's tests on PostgreSQL (PostgreSQL 15 could not be installed)"
    return 0
  elif [[ $status -ne 0 ]]; then
    echo "the throw-away PostgreSQL server did not start" >&2
    return 1
  fi
  trap 'scripts/pg-test-server.sh stop "$pg_url"; exit 130' INT TERM
  MV_TEST_DATABASE_URL=$pg_url ctest --test-dir build -L service --output-on-failure -j 2 \
    --timeout 600
  status=$?
  trap - INT TERM
  scripts/pg-test-server.sh stop "$pg_url"
  return $status
}

if [[ ${1:-} == --postgres-only ]]; then
  stage "C++ service tests on PostgreSQL" service_tests_on_postgres
  [[ ${#failed[@]} -eq 0 ]]
  exit
fi

stage "formatting" scripts/format-check.sh
stage "clang-tidy" scripts/tidy.sh
stage "C++ tests" ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600
stage "C++ service tests on PostgreSQL" service_tests_on_postgres
stage "interface types" bash -c 'cd ui && npm run --silent typecheck'
stage "interface lint" bash -c 'cd ui && npm run --silent lint'
stage "interface tests" bash -c 'cd ui && npx vitest run'
stage "end-to-end" tests/e2e/run.sh

if ((${#failed[@]})); then
  echo "FAILED stages: ${failed[*]}"
  exit 1
fi
echo "all test stages passed"
