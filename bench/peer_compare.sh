#!/bin/sh
# Whole-process comparison on one generated statement, run side by side:
#   compute: "brevantor compute --summary" against DuckDB in-process (its Node
#            API) and the sqlite3 shell, each reading the file and deriving
#            the same six fields into a table, then counting and summing;
#   size:    the same compute on a file four times as long, per line;
#   threads: the compute on three pinned CPUs and on every CPU against
#            DuckDB with as many threads;
#   import:  "brevantor import" into a copy of a demo store against the
#            sqlite3 shell doing .import plus the same fields and one posting
#            row into another copy, in one transaction, foreign keys on.
# Each job runs ROUNDS times, ours and the peers' in turn, so that all see
# the same moments of a shared machine; medians (and bests) are printed with
# the ratio of our time to the peer's, and our peak memory against the file.
# DuckDB's Node API is installed from the npm registry into build/peers/duckdb
# on first use (a peer to measure against, not a dependency); without node
# and npm its rounds are left out.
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
BIG=$WORK/statement4.csv
PRISTINE=$WORK/pristine.db
export BREVANTOR_STORE=$PRISTINE

"$GEN" "$ROWS" > "$FILE"
"$GEN" "$((ROWS * 4))" > "$BIG"
SIZE=$(stat -c %s "$FILE")
"$B" suite init --demo > /dev/null
"$B" file prepare "$FILE" --format csv > /dev/null
"$B" file prepare "$BIG" --format csv > /dev/null

. bench/timing.sh
CPUS=$(nproc)

DUCK=$PWD/build/peers/duckdb
DUCKDB_VERSION=2.0.0-r.1
if command -v node > /dev/null 2>&1 && command -v npm > /dev/null 2>&1; then
    if [ ! -f "$DUCK/node_modules/@duckdb/node-api/package.json" ]; then
        mkdir -p "$DUCK"
        npm install --prefix "$DUCK" --no-save --no-audit --no-fund "@duckdb/node-api@$DUCKDB_VERSION" > /dev/null
    fi
    cp bench/duckdb_peer.mjs "$DUCK/"
else
    DUCK=""
    echo "node or npm missing: DuckDB rounds left out"
fi

# Runs a command, adds its seconds to file $1 and its peak memory (KB) to $1.rss.
timed() {
    out=$1
    shift
    T0=$(now)
    if [ -x /usr/bin/time ]; then
        /usr/bin/time -f "%M" -o "$WORK/rss" "$@"
        cat "$WORK/rss" >> "$out.rss"
    else
        "$@"
    fi
    T1=$(now)
    elapsed "$T0" "$T1" >> "$out"
}
duck() { # FILE THREADS [PIN…]: prints DuckDB's own seconds, in-process; its result in $WORK/duck.json
    file=$1 threads=$2
    shift 2
    (cd "$DUCK" && "$@" node duckdb_peer.mjs "$file" "$threads") > "$WORK/duck.json"
    sed -E 's/.*"seconds":([0-9.e-]+).*/\1/' "$WORK/duck.json"
}
fraction() { printf '%.2f' "$(ratio "$1" "$2")"; }
peak_mb() { sort -g "$1" | tail -n 1 | awk -v size="$SIZE" '{ printf "%d MB (%.2fx the file)", $1 / 1024, $1 * 1024 / size }'; }

for f in ours ours4 peer duck ours_3 duck_3 ours_t duck_t ours_import peer_import; do : > "$WORK/$f.t"; : > "$WORK/$f.t.rss"; done

# One thread: every round pinned to the same one CPU.
for round in $(seq 1 "$ROUNDS"); do
    timed "$WORK/ours.t" $PIN "$B" compute "$FILE" --scheme 工行标准 --summary > "$WORK/ours.json"
    [ -n "$DUCK" ] && duck "$FILE" 1 $PIN >> "$WORK/duck.t"
    timed "$WORK/peer.t" $PIN sqlite3 :memory: -cmd ".read bench/sqlite_peer.sql" -cmd ".import --csv $FILE statement" \
        < bench/sqlite_peer_transform.sql > "$WORK/peer.txt"
    timed "$WORK/ours4.t" $PIN "$B" compute "$BIG" --scheme 工行标准 --summary > "$WORK/ours4.json"
done

echo "rows:            $ROWS ($SIZE bytes), $ROUNDS rounds, pinned to one CPU"
echo "brevantor:       $(cat "$WORK/ours.json")"
[ -n "$DUCK" ] && echo "duckdb:          $(cat "$WORK/duck.json")"
echo "sqlite3:         $(cat "$WORK/peer.txt")"
printf 'compute:         brevantor median %.3f s (best %.3f); sqlite3 median %.3f s (best %.3f)\n' \
    "$(median "$WORK/ours.t")" "$(best "$WORK/ours.t")" "$(median "$WORK/peer.t")" "$(best "$WORK/peer.t")"
printf 'vs sqlite3:      our time %s of its time, median to median (target 0.20 or less)\n' \
    "$(fraction "$(median "$WORK/ours.t")" "$(median "$WORK/peer.t")")"
if [ -n "$DUCK" ]; then
    printf 'duckdb:          median %.3f s (best %.3f), in-process, 1 thread\n' \
        "$(median "$WORK/duck.t")" "$(best "$WORK/duck.t")"
    printf 'vs duckdb:       our time %s of its time, median to median (target 0.33 or less)\n' \
        "$(fraction "$(median "$WORK/ours.t")" "$(median "$WORK/duck.t")")"
fi
printf 'four times long: median %.3f s; per line %s of the shorter file'"'"'s (target 1.15 or less)\n' \
    "$(median "$WORK/ours4.t")" "$(fraction "$(median "$WORK/ours4.t")" "$(echo "4 * $(median "$WORK/ours.t")" | bc -l)")"
echo "compute memory:  $(peak_mb "$WORK/ours.t.rss") (target 1.5x or less)"

# Three threads on three pinned CPUs (PIN_CPUS3, else the last three), ours
# and DuckDB's, then every CPU: ours with as many threads as DuckDB is given.
PIN3=""
command -v taskset > /dev/null 2>&1 && PIN3="taskset -c ${PIN_CPUS3:-$((CPUS - 3)),$((CPUS - 2)),$((CPUS - 1))}"
for round in $(seq 1 "$ROUNDS"); do
    timed "$WORK/ours_3.t" $PIN3 "$B" compute "$FILE" --scheme 工行标准 --summary > /dev/null
    [ -n "$DUCK" ] && duck "$FILE" 3 $PIN3 >> "$WORK/duck_3.t"
done
printf 'threads (3):     brevantor median %.3f s (%s); speed-up over one thread %sx\n' "$(median "$WORK/ours_3.t")" \
    "$PIN3" "$(fraction "$(median "$WORK/ours.t")" "$(median "$WORK/ours_3.t")")"
[ -n "$DUCK" ] && printf 'vs duckdb (3):   duckdb median %.3f s; our time %s of its time\n' "$(median "$WORK/duck_3.t")" \
    "$(fraction "$(median "$WORK/ours_3.t")" "$(median "$WORK/duck_3.t")")"
if [ -n "$DUCK" ]; then
    for round in $(seq 1 "$ROUNDS"); do
        timed "$WORK/ours_t.t" env BREVANTOR_THREADS="$CPUS" "$B" compute "$FILE" --scheme 工行标准 --summary \
            > /dev/null
        duck "$FILE" "$CPUS" >> "$WORK/duck_t.t"
    done
    printf 'threads (%d):    brevantor median %.3f s; duckdb median %.3f s; our time %s of its time\n' "$CPUS" \
        "$(median "$WORK/ours_t.t")" "$(median "$WORK/duck_t.t")" \
        "$(fraction "$(median "$WORK/ours_t.t")" "$(median "$WORK/duck_t.t")")"
fi

# The import road, a fresh copy of the demo store for each side and round.
for round in $(seq 1 "$ROUNDS"); do
    rm -f "$WORK/store.db" "$WORK/store.db-wal" "$WORK/store.db-shm"
    cp "$PRISTINE" "$WORK/store.db"
    timed "$WORK/ours_import.t" env BREVANTOR_STORE="$WORK/store.db" $PIN "$B" import "$FILE" --scheme 工行标准 \
        --account 1001 --year 2003 --period 6 > "$WORK/import.json"
    rm -f "$WORK/peer.db" "$WORK/peer.db-wal" "$WORK/peer.db-shm"
    cp "$PRISTINE" "$WORK/peer.db"
    timed "$WORK/peer_import.t" $PIN sqlite3 "$WORK/peer.db" -cmd "PRAGMA foreign_keys = ON" \
        -cmd "CREATE TEMP TABLE statement(F0 TEXT, F1 TEXT, F2 TEXT, F3 TEXT, F4 TEXT, F5 TEXT, F6 TEXT)" \
        -cmd ".import --csv --schema temp $FILE statement" < bench/sqlite_peer_store.sql > "$WORK/peer_import.txt"
done
rm -f "$WORK/store.db"* "$WORK/peer.db"*
echo "import:          $(cat "$WORK/import.json")"
echo "sqlite3 import:  $(cat "$WORK/peer_import.txt")"
printf 'import:          brevantor median %.3f s (best %.3f); sqlite3 median %.3f s (best %.3f)\n' \
    "$(median "$WORK/ours_import.t")" "$(best "$WORK/ours_import.t")" \
    "$(median "$WORK/peer_import.t")" "$(best "$WORK/peer_import.t")"
printf 'vs sqlite3:      our time %s of its time, median to median (target 0.55 or less)\n' \
    "$(fraction "$(median "$WORK/ours_import.t")" "$(median "$WORK/peer_import.t")")"
echo "import memory:   $(peak_mb "$WORK/ours_import.t.rss") (target 2.5x or less)"
