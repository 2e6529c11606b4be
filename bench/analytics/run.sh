#!/usr/bin/env bash
# Stock and selling analytics benchmark: 100,000 items in 5 branches and
# 1,000,000 sale lines over a year; p50/p95 of the stock value, the selling
# analytics of 30 days and the expiry summary through the service, with the
# same figures by a plain full scan beside them. Not part of `make test`.
# Extra arguments: --items N, --lines N, --runs N.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [[ ! -x build/mercavolt-stock-analytics-bench ]]; then
  echo "build/mercavolt-stock-analytics-bench is missing: run 'make build' first" >&2
  exit 1
fi
exec build/mercavolt-stock-analytics-bench "$@"
