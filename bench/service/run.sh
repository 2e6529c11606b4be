#!/usr/bin/env bash
# Service benchmark: login, a paged list and a small authenticated POST under
# two concurrent clients; POST /sales under 1, 20 and 50 clients (p50, p99 and
# the slowest answer); the raw durable SQLite insert rate for reference (the
# ratios are the figures to watch), and paged-list latency from 1k to 100k
# records. Not part of `make test`. Extra arguments: --seconds N, --max-records N,
# --pg-server URL (adds the storage-engine comparison), --engines-only 1 (that alone).
set -euo pipefail
cd "$(dirname "$0")/../.."
if [[ ! -x build/mercavolt-service-bench ]]; then
  echo "build/mercavolt-service-bench is missing: run 'make build' first" >&2
  exit 1
fi
exec build/mercavolt-service-bench "$@"
