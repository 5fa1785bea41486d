#!/bin/sh
# What looking for lines already posted costs: "brevantor import" of a new
# ROWS-line statement into an SQLite store that already holds ROWS lines of
# the same account, with the look (the default, which posts when no line is
# already there) against without it (--duplicates post). Each round runs both
# in turn on a fresh copy of the same store, pinned to one CPU; prints the
# best and the median of each and the ratio of the medians.
# Usage: bench/duplicate_check.sh [ROWS [ROUNDS]]   (default 1000000 5)
set -e
cd "$(dirname "$0")/.."
ROWS=${1:-1000000}
ROUNDS=${2:-5}
B=$PWD/build/app/brevantor
GEN=$PWD/build/bench/generate_statement
WORK=$(mktemp -d /tmp/brevantor-dup.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
HELD=$WORK/held.db
STORE=$WORK/store.db
IMPORT="--scheme 工行标准 --account 1001 --year 2003 --period 6"

"$GEN" "$ROWS" 1 > "$WORK/held.csv"
"$GEN" "$ROWS" 2 > "$WORK/new.csv"
BREVANTOR_STORE=$HELD "$B" suite init --demo > /dev/null
BREVANTOR_STORE=$HELD "$B" file prepare "$WORK/held.csv" --format csv > /dev/null
BREVANTOR_STORE=$HELD "$B" file prepare "$WORK/new.csv" --format csv > /dev/null
# shellcheck disable=SC2086
BREVANTOR_STORE=$HELD "$B" import "$WORK/held.csv" $IMPORT > /dev/null

. bench/timing.sh

one() {  # OUTFILE [OPTION...]: one import of new.csv into a fresh copy of the held store
    out=$1; shift
    rm -f "$STORE" "$STORE-wal" "$STORE-shm"
    cp "$HELD" "$STORE"
    start=$(now)
    # shellcheck disable=SC2086
    BREVANTOR_STORE=$STORE $PIN "$B" import "$WORK/new.csv" $IMPORT "$@" > "$WORK/answer.json"
    end=$(now)
    grep -q "\"posted\":$ROWS" "$WORK/answer.json" || { cat "$WORK/answer.json" >&2; exit 1; }
    elapsed "$start" "$end" >> "$out"
}

: > "$WORK/with.t"; : > "$WORK/without.t"
i=0
while [ "$i" -lt "$ROUNDS" ]; do
    one "$WORK/without.t" --duplicates post
    one "$WORK/with.t"
    i=$((i + 1))
done
printf 'import of %s new lines into a store holding %s (%s rounds, %s)\n' "$ROWS" "$ROWS" "$ROUNDS" "${PIN:-not pinned}"
printf '  without the look (--duplicates post): best %.3f s, median %.3f s\n' "$(best "$WORK/without.t")" "$(median "$WORK/without.t")"
printf '  with the look (default):              best %.3f s, median %.3f s\n' "$(best "$WORK/with.t")" "$(median "$WORK/with.t")"
printf '  ratio of the medians: %.3f\n' "$(ratio "$(median "$WORK/with.t")" "$(median "$WORK/without.t")")"
