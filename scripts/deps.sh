#!/usr/bin/env bash
# Installs what building, running and testing needs and is not yet here:
# Debian packages from scripts/apt-packages.txt, then the npm packages of
# ui/ and tests/e2e/ from their lock files. Safe to run again and again.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  # node and npm may come from elsewhere (nodesource, nvm); accept any that works.
  if [[ "$pkg" == nodejs || "$pkg" == npm ]]; then
    command -v "${pkg/nodejs/node}" >/dev/null 2>&1 && continue
  fi
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done < scripts/apt-packages.txt

if ((${#missing[@]})); then
  echo "deps: installing ${missing[*]}"
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# npm ci only when the lock file changed since the last install.
for dir in ui tests/e2e; do
  [[ -f "$dir/package-lock.json" ]] || continue
  stamp="$dir/node_modules/.package-lock.json"
  if [[ ! -f "$stamp" || "$dir/package-lock.json" -nt "$stamp" ]]; then
    echo "deps: npm ci in $dir"
    (cd "$dir" && npm ci --no-audit --no-fund)
  fi
done
