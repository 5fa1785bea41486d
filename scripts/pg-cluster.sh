#!/bin/sh
# A throwaway PostgreSQL cluster for the tests: initdb into a temporary
# directory, listening only on a Unix socket in that directory, trust
# authentication for the local socket (nothing else can reach it).
#   scripts/pg-cluster.sh start DIR   prints the store URL of database "brevantor_test"
#   scripts/pg-cluster.sh stop DIR
#   scripts/pg-cluster.sh crash DIR   stops it at once, as a power cut would (pg_ctl -m immediate)
#   scripts/pg-cluster.sh resume DIR  starts a stopped cluster again
# The server refuses to run as root, so as root it runs as the postgres user,
# which then owns DIR.
set -e
CMD=$1
DIR=$2
[ -n "$DIR" ] || { echo "usage: $0 start|stop|crash|resume DIR" >&2; exit 2; }
BIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -x "$BIN/initdb" ] || { echo "pg-cluster: PostgreSQL server not installed" >&2; exit 1; }

if [ "$(id -u)" = 0 ]; then
    RUNAS="runuser -u postgres --"
    DBUSER=postgres
else
    RUNAS=""
    DBUSER=$(id -un)
fi

serve() {
    $RUNAS "$BIN/pg_ctl" -D "$DIR/data" -l "$DIR/server.log" -w \
        -o "-k $DIR -c listen_addresses='' -c fsync=off -c max_connections=60" start >/dev/null
}

case "$CMD" in
start)
    mkdir -p "$DIR"
    [ -z "$RUNAS" ] || chown postgres "$DIR"
    if ! $RUNAS "$BIN/initdb" -D "$DIR/data" -U "$DBUSER" -A trust -E UTF8 --locale=C.UTF-8 >"$DIR/initdb.log" 2>&1; then
        echo "pg-cluster: initdb failed (the server's user must be able to reach $DIR):" >&2
        tail -3 "$DIR/initdb.log" >&2
        exit 1
    fi
    serve
    $RUNAS "$BIN/createdb" -h "$DIR" -U "$DBUSER" brevantor_test
    echo "postgresql://$DBUSER@/brevantor_test?host=$DIR"
    ;;
stop)
    $RUNAS "$BIN/pg_ctl" -D "$DIR/data" -m fast -w stop >/dev/null 2>&1 || true
    ;;
crash)
    $RUNAS "$BIN/pg_ctl" -D "$DIR/data" -m immediate -w stop >/dev/null
    ;;
resume)
    serve
    ;;
*)
    echo "usage: $0 start|stop|crash|resume DIR" >&2; exit 2 ;;
esac
