#!/usr/bin/env bash
# Builds the interface into dist/, then the host (with dist/ embedded) and the
# service into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
source scripts/build-lock.sh
exec 8>"$(build_lock_file .)"
flock 8

(cd ui && npm run --silent build)
cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build build -j "$jobs"
