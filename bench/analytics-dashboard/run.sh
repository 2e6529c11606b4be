#!/usr/bin/env bash
# Analytics benchmark: 1,000,000 sale lines over two years in 5 branches; p50/p95
# of GET /analytics/dashboard and GET /analytics/aggregated-reports through the
# service, with the same figures worked out by a full scan of the sale lines
# beside them. Not part of `make test`.
# Extra arguments: --lines N, --runs N.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [[ ! -x build/mercavolt-analytics-bench ]]; then
  echo "build/mercavolt-analytics-bench is missing: run 'make build' first" >&2
  exit 1
fi
exec build/mercavolt-analytics-bench "$@"
