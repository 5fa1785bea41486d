#!/bin/sh
# Whole-process comparison on one generated statement, run side by side:
#   compute: "brevantor compute --summary" against the sqlite3 shell doing
#            .import plus CREATE TABLE … AS SELECT with the same six fields;
#   import:  "brevantor import" into an SQLite store against sqlite3 doing
#            .import plus INSERT … SELECT into a table.
# Prints the wall times, the ratios and our peak memory.
# Usage: bench/peer_compare.sh [ROWS]   (default 1000000)
set -e
cd "$(dirname "$0")/.."
ROWS=${1:-1000000}
B=$PWD/build/app/brevantor
GEN=$PWD/build/bench/generate_statement
WORK=$(mktemp -d /tmp/brevantor-peer.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
FILE=$WORK/statement.csv
STORE=$WORK/suite.db
export BREVANTOR_STORE=$STORE

"$GEN" "$ROWS" > "$FILE"
SIZE=$(stat -c %s "$FILE")
"$B" suite init --demo > /dev/null
"$B" file prepare "$FILE" --format csv > /dev/null

# "One thread": ours runs on one CPU (the bulk evaluation then takes one
# thread), as sqlite3 does anyway.
PIN=""
command -v taskset > /dev/null 2>&1 && PIN="taskset -c 0"

now() { date +%s.%N; }
elapsed() { echo "$2 - $1" | bc -l; }

# Our compute, with peak resident memory from /usr/bin/time when present.
if [ -x /usr/bin/time ]; then
    T0=$(now)
    /usr/bin/time -f "%M" -o "$WORK/rss" $PIN "$B" compute "$FILE" --scheme 工行标准 --summary > "$WORK/ours.json"
    T1=$(now)
    RSS_KB=$(cat "$WORK/rss")
else
    T0=$(now); $PIN "$B" compute "$FILE" --scheme 工行标准 --summary > "$WORK/ours.json"; T1=$(now)
    RSS_KB=0
fi
OURS=$(elapsed "$T0" "$T1")

T0=$(now)
sqlite3 :memory: -cmd ".read bench/sqlite_peer.sql" -cmd ".import --csv $FILE statement" \
    < bench/sqlite_peer_transform.sql > "$WORK/peer.txt"
T1=$(now)
PEER=$(elapsed "$T0" "$T1")

echo "rows:            $ROWS ($SIZE bytes)"
echo "brevantor:       $(cat "$WORK/ours.json")"
echo "sqlite3:         $(cat "$WORK/peer.txt")"
printf 'compute:         brevantor %.3f s, sqlite3 %.3f s, ratio %.1fx\n' "$OURS" "$PEER" "$(echo "$PEER / $OURS" | bc -l)"
printf 'peak memory:     %d MB (%.2fx the file)\n' "$((RSS_KB / 1024))" "$(echo "$RSS_KB * 1024 / $SIZE" | bc -l)"

# The whole import road into an SQLite store against sqlite3 into a table.
if "$B" import --help > /dev/null 2>&1; then
    T0=$(now)
    "$B" import "$FILE" --scheme 工行标准 --account 1001 --year 2003 --period 6 > "$WORK/import.json"
    T1=$(now)
    OURS_IMPORT=$(elapsed "$T0" "$T1")
    rm -f "$WORK/peer.db"
    T0=$(now)
    sqlite3 "$WORK/peer.db" -cmd ".read bench/sqlite_peer.sql" -cmd ".import --csv $FILE statement" \
        < bench/sqlite_peer_insert.sql > /dev/null
    T1=$(now)
    PEER_IMPORT=$(elapsed "$T0" "$T1")
    echo "import:          $(cat "$WORK/import.json")"
    printf 'import:          brevantor %.3f s, sqlite3 %.3f s, ratio %.1fx\n' "$OURS_IMPORT" "$PEER_IMPORT" \
        "$(echo "$PEER_IMPORT / $OURS_IMPORT" | bc -l)"
fi
