#!/usr/bin/env bash
# clang-tidy (the root .clang-tidy, or a part's own that inherits it) over
# the host's and the service's sources; any finding fails.
#   scripts/tidy.sh            host/, server/ and the C++ benchmarks
#   scripts/tidy.sh host       one part
# It works from its own build folder, build/tidy/, configured without
# precompiled headers: clang cannot read GCC's, and a source must compile
# with its own includes.
set -euo pipefail
cd "$(dirname "$0")/.."

# Inside build/, so it is ignored and cleaned with the rest.
dir=build/tidy
# Configured only, never built: the folder holds the compile commands.
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON >/dev/null

# GCC's precompiled-header flags stay out of what clang-tidy reads, whatever
# the service's CMake still adds.
sed -i -E 's/ -Winvalid-pch//g; s/ -include [^ ]*cmake_pch\.hxx//g' "$dir/compile_commands.json"

# Generated sources that tidied files include must exist before tidy runs:
# the service's permission tables (from data/permissions.json). The host's
# file table is generated but not tidied, and no tidied file includes it.
generated_targets=(mercavolt-server-generated)
if ((${#generated_targets[@]})); then
  cmake --build "$dir" -j 2 --target "${generated_targets[@]}"
fi

# Only the benchmarks CMake builds have compile commands (bench/startup is
# built by its own script).
parts=("$@")
((${#parts[@]})) || parts=(host server bench/common bench/service bench/inventory bench/analytics-dashboard)
mapfile -t sources < <(git ls-files "${parts[@]/%//*.cc}")
# One file per clang-tidy, two at a time (the machine has two cores); every
# warning is an error, so a finding fails its file and xargs reports it.
# Findings are shown as they come; clang-tidy's counts of what it skipped
# in headers outside the filter are not.
set +e +o pipefail
printf '%s\0' "${sources[@]}" |
  xargs -0 -P 2 -n 1 clang-tidy -p "$dir" --quiet --warnings-as-errors='*' 2>&1 |
  grep --line-buffered -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^Use -system-headers'
status=${PIPESTATUS[1]}
set -e -o pipefail
if ((status != 0)); then
  echo "clang-tidy: findings above" >&2
  exit 1
fi
echo "clang-tidy: ${#sources[@]} files, no findings"
