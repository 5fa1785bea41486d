#!/bin/sh
# Whole-process comparison on one generated statement, run side by side:
#   compute: "brevantor compute --summary" against the sqlite3 shell doing
#            .import plus CREATE TABLE … AS SELECT with the same six fields;
#   import:  "brevantor import" into an SQLite store against sqlite3 doing
#            .import plus INSERT … SELECT into a table.
# Each job runs ROUNDS times, ours and the peer's in turn, so that both see
# the same moments of a shared machine; the best and the median of each are
# printed with their ratios, and our peak memory.
# Usage: bench/peer_compare.sh [ROWS [ROUNDS]]   (default 1000000 5)
set -e
cd "$(dirname "$0")/.."
ROWS=${1:-1000000}
ROUNDS=${2:-5}
B=$PWD/build/app/brevantor
GEN=$PWD/build/bench/generate_statement
WORK=$(mktemp -d /tmp/brevantor-peer.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
FILE=$WORK/statement.csv
PRISTINE=$WORK/pristine.db
export BREVANTOR_STORE=$PRISTINE

"$GEN" "$ROWS" > "$FILE"
SIZE=$(stat -c %s "$FILE")
"$B" suite init --demo > /dev/null
"$B" file prepare "$FILE" --format csv > /dev/null

# "One thread": both run on the same one CPU.
. bench/timing.sh

: > "$WORK/ours.t"; : > "$WORK/peer.t"; : > "$WORK/ours_import.t"; : > "$WORK/peer_import.t"
RSS_KB=0
for round in $(seq 1 "$ROUNDS"); do
    T0=$(now)
    if [ -x /usr/bin/time ]; then
        /usr/bin/time -f "%M" -o "$WORK/rss" $PIN "$B" compute "$FILE" --scheme 工行标准 --summary > "$WORK/ours.json"
        RSS_KB=$(cat "$WORK/rss")
    else
        $PIN "$B" compute "$FILE" --scheme 工行标准 --summary > "$WORK/ours.json"
    fi
    T1=$(now)
    elapsed "$T0" "$T1" >> "$WORK/ours.t"

    T0=$(now)
    $PIN sqlite3 :memory: -cmd ".read bench/sqlite_peer.sql" -cmd ".import --csv $FILE statement" \
        < bench/sqlite_peer_transform.sql > "$WORK/peer.txt"
    T1=$(now)
    elapsed "$T0" "$T1" >> "$WORK/peer.t"
done

echo "rows:            $ROWS ($SIZE bytes), $ROUNDS rounds"
echo "brevantor:       $(cat "$WORK/ours.json")"
echo "sqlite3:         $(cat "$WORK/peer.txt")"
printf 'compute:         brevantor best %.3f s, median %.3f s; sqlite3 best %.3f s, median %.3f s\n' \
    "$(best "$WORK/ours.t")" "$(median "$WORK/ours.t")" "$(best "$WORK/peer.t")" "$(median "$WORK/peer.t")"
printf 'compute ratio:   %.1fx best to best, %.1fx median to median\n' \
    "$(ratio "$(best "$WORK/peer.t")" "$(best "$WORK/ours.t")")" \
    "$(ratio "$(median "$WORK/peer.t")" "$(median "$WORK/ours.t")")"
printf 'peak memory:     %d MB (%.2fx the file)\n' "$((RSS_KB / 1024))" "$(echo "$RSS_KB * 1024 / $SIZE" | bc -l)"

# The whole import road into an SQLite store (a fresh copy of the demo store
# each round) against sqlite3 into a table of a fresh database.
for round in $(seq 1 "$ROUNDS"); do
    cp "$PRISTINE" "$WORK/store.db"
    T0=$(now)
    BREVANTOR_STORE=$WORK/store.db $PIN "$B" import "$FILE" --scheme 工行标准 --account 1001 --year 2003 --period 6 \
        > "$WORK/import.json"
    T1=$(now)
    elapsed "$T0" "$T1" >> "$WORK/ours_import.t"
    rm -f "$WORK/store.db" "$WORK/store.db-wal" "$WORK/store.db-shm" "$WORK/peer.db"
    T0=$(now)
    $PIN sqlite3 "$WORK/peer.db" -cmd ".read bench/sqlite_peer.sql" -cmd ".import --csv $FILE statement" \
        < bench/sqlite_peer_insert.sql > /dev/null
    T1=$(now)
    elapsed "$T0" "$T1" >> "$WORK/peer_import.t"
    rm -f "$WORK/peer.db"
done
echo "import:          $(cat "$WORK/import.json")"
printf 'import:          brevantor best %.3f s, median %.3f s; sqlite3 best %.3f s, median %.3f s\n' \
    "$(best "$WORK/ours_import.t")" "$(median "$WORK/ours_import.t")" \
    "$(best "$WORK/peer_import.t")" "$(median "$WORK/peer_import.t")"
printf 'import ratio:    %.1fx best to best, %.1fx median to median\n' \
    "$(ratio "$(best "$WORK/peer_import.t")" "$(best "$WORK/ours_import.t")")" \
    "$(ratio "$(median "$WORK/peer_import.t")" "$(median "$WORK/ours_import.t")")"
