#!/bin/sh
# Runs a command with a throwaway PostgreSQL cluster of its own: the cluster
# is created in a new temporary directory (scripts/pg-cluster.sh), its store
# URL is exported as BREVANTOR_TEST_PG for the command, and it is stopped and
# removed when the command ends, whether it passed, failed or was interrupted.
#   sh scripts/with-pg.sh ctest --preset default -j8
# Exits with the command's status.
set -e
HERE=$(cd "$(dirname "$0")" && pwd)
DIR=$(mktemp -d /tmp/brevantor-pg.XXXXXX)
cleanup() {
    sh "$HERE/pg-cluster.sh" stop "$DIR" || true
    rm -rf "$DIR"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
# The server runs as the postgres user when we are root: it must own DIR.
if [ "$(id -u)" = 0 ]; then chown postgres "$DIR"; fi
BREVANTOR_TEST_PG=$(sh "$HERE/pg-cluster.sh" start "$DIR")
export BREVANTOR_TEST_PG
echo "with-pg: PostgreSQL test cluster at $BREVANTOR_TEST_PG" >&2
"$@"
