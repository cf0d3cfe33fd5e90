#!/usr/bin/env bash
# Runs the board's tests on PostgreSQL: a throwaway cluster of its own (Debian's postgresql, its
# data folder under build/<preset>/postgres, a free loopback port), as a user made for it when
# run as root, stopped and removed at the end. Usage: check-postgres.sh [PRESET] (default plain).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:-plain}
build=$root/build/$preset
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
    echo "krodwell: no PostgreSQL server (Debian's postgresql package)" >&2
    exit 1
fi
tests=$build/tests/server/board_tests
[ -x "$tests" ] || { echo "krodwell: build the $preset preset first ($tests)" >&2; exit 1; }

cluster=$build/postgres
rm -rf "$cluster"
mkdir -p "$cluster"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

# initdb and the server refuse to run as root: a system user of their own then.
as=()
if [ "$(id -u)" -eq 0 ]; then
    user=krodwell-pg
    id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
    chown "$user" "$cluster"
    as=(runuser -u "$user" --)
fi
stop() {
    "${as[@]}" "$bin/pg_ctl" -D "$cluster/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$cluster"
}
trap stop EXIT

"${as[@]}" "$bin/initdb" -D "$cluster/data" -U board --auth=trust -E UTF8 --locale=C.UTF-8 \
    >"$cluster/initdb.log" 2>&1 || { cat "$cluster/initdb.log" >&2; exit 1; }
# Only loopback, a socket in the cluster's own folder, and no durability the tests do not need.
"${as[@]}" "$bin/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w -t 60 \
    -o "-h 127.0.0.1 -p $port -k $cluster -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
    start >/dev/null || { cat "$cluster/server.log" >&2; exit 1; }
"${as[@]}" "$bin/createdb" -h 127.0.0.1 -p "$port" -U board board

echo "krodwell: PostgreSQL $("$bin/postgres" --version | awk '{print $3}') on 127.0.0.1:$port" >&2
KRODWELL_TEST_POSTGRES="postgresql://board@127.0.0.1:$port/board" \
    ctest --test-dir "$build" -R '^(OnBoth/BoardTest\..*/Postgres|TwoBoards\.)' \
    --output-on-failure --no-tests=error
