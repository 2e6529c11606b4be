#!/usr/bin/env bash
# The static checks alone (scripts/test.sh runs them too, with the tests):
# formatting, clang-tidy, the interface's types and lint.
set -uo pipefail
cd "$(dirname "$0")/.."

failed=()
scripts/format-check.sh || failed+=(formatting)
scripts/tidy.sh || failed+=(clang-tidy)
(cd ui && npm run --silent typecheck) || failed+=("interface types")
(cd ui && npm run --silent lint) || failed+=("interface lint")
if ((${#failed[@]})); then
  echo "FAILED checks: ${failed[*]}"
  exit 1
fi
echo "all static checks passed"
