#!/usr/bin/env bash
# startup_failure.sh HOST: without a display the host must not show anything,
# print exactly one line on stderr and end with status 101.
set -u
host=$1
err=$(env -u DISPLAY -u WAYLAND_DISPLAY "$host" 2>&1 >/dev/null)
status=$?
lines=$(printf '%s\n' "$err" | wc -l)
echo "status $status, stderr: $err"
[[ $status -eq 101 && $lines -eq 1 && "$err" == "mercavolt: cannot start: "* ]]
