#!/usr/bin/env bash
# A throw-away PostgreSQL 15 server for the tests, on a free loopback port.
#   scripts/pg-test-server.sh start      prints its address (postgresql://...)
#   scripts/pg-test-server.sh start --durable   the same, with durability left on
#   scripts/pg-test-server.sh stop URL   stops the server at URL and removes its files
# The server refuses to run as root, so its files belong to the `postgres`
# user. Nothing is kept across runs: for tests durability settings are off,
# since a crash of this server only ever loses a test run; benchmarks keep
# them on (--durable), so their figures include the flush a shop pays for.
set -euo pipefail

bin=/usr/lib/postgresql/15/bin

have_server() { [[ -x $bin/initdb && -x $bin/pg_ctl ]] && id postgres >/dev/null 2>&1; }

install_server() {
  have_server && return 0
  [[ $(id -u) -eq 0 ]] || return 1
  echo "installing postgresql-15 from the Debian archive" >&2
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends postgresql-15 \
    >&2 || return 1
  have_server
}

dir_of() { echo "/tmp/mv-pg-test-$1"; }

case ${1:-} in
  start)
    if ! install_server; then
      echo "pg-test-server: PostgreSQL 15 is not installed and could not be installed" >&2
      exit 3
    fi
    port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    dir=$(dir_of "$port")
    rm -rf "$dir"
    mkdir -p "$dir"
    chown postgres: "$dir"
    chmod 700 "$dir"
    runuser -u postgres -- "$bin/initdb" -D "$dir/data" -A trust -U postgres >"$dir/initdb.log" 2>&1 ||
      { cat "$dir/initdb.log" >&2; exit 1; }
    # Statistics gathered a second after a commit rather than a minute: each
    # test fills fresh tables quickly, and plans made for empty tables scan.
    settings="-p $port -k $dir -c listen_addresses=127.0.0.1 -c max_connections=300"
    settings+=" -c autovacuum_naptime=1"
    if [[ ${2:-} != --durable ]]; then
      settings+=" -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
    fi
    runuser -u postgres -- "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -o "$settings" \
      start >/dev/null ||
      { cat "$dir/server.log" >&2; exit 1; }
    echo "postgresql://postgres@127.0.0.1:$port/postgres"
    ;;
  stop)
    url=${2:?usage: pg-test-server.sh stop URL}
    port=${url##*:}
    port=${port%%/*}
    [[ $port =~ ^[0-9]+$ ]] || { echo "pg-test-server: no port in $url" >&2; exit 2; }
    dir=$(dir_of "$port")
    if [[ -d $dir/data ]]; then
      runuser -u postgres -- "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null || true
    fi
    rm -rf "$dir"
    ;;
  *)
    echo "usage: pg-test-server.sh start | stop URL" >&2
    exit 2
    ;;
esac
