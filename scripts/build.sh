#!/usr/bin/env bash
# Builds the interface into dist/, then the host (with dist/ embedded) and the
# service into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
# One build of this tree at a time: two at once would write the same files.
exec 8>"${TMPDIR:-/tmp}/mercavolt-build-$(pwd | md5sum | cut -c1-12).lock"
flock 8

(cd ui && npm run --silent build)
cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build build -j "$jobs"
