#!/usr/bin/env bash
# Inventory benchmark: 100,000 items in one branch; p50/p95 of a name search, a
# barcode lookup and the first list page through the service, with the full
# scan of the same searches beside them. Not part of `make test`.
# Extra arguments: --items N, --runs N.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [[ ! -x build/mercavolt-inventory-bench ]]; then
  echo "build/mercavolt-inventory-bench is missing: run 'make build' first" >&2
  exit 1
fi
exec build/mercavolt-inventory-bench "$@"
