#!/bin/sh
# The compute's ladder of stages on one generated statement, every run a
# whole process pinned to one CPU, the rounds interleaved so that all see the
# same moments of a shared machine:
#   startup   "brevantor compute --summary" of a one-line file
#   read      build/bench/compute_ladder read: read and split every run
#   formulas  … and the standard scheme's six formulas over each run
#   lines     … and the result lines into the grid (the whole computation)
#   compute   "brevantor compute --summary" of the file: all of it, the
#             program's startup, scheme and store included
# each beside build/bench/hand_loop doing the same stage by hand (the floor),
# then DuckDB in-process (one thread, its own seconds) and the sqlite3 shell
# doing the same job, as bench/peer_compare.sh runs them. The hand loop's
# lines and sums are checked against the program's. Medians (and bests) of
# each, the step each stage adds, and the ratios.
# BREVANTOR_THREADS is 1 for every run of ours: the figures are one thread's.
# Usage: bench/ladder.sh [ROWS [ROUNDS]]   (default 1000000 5)
set -e
cd "$(dirname "$0")/.."
ROWS=${1:-1000000}
ROUNDS=${2:-5}
B=$PWD/build/app/brevantor
GEN=$PWD/build/bench/generate_statement
LADDER=$PWD/build/bench/compute_ladder
HAND=$PWD/build/bench/hand_loop
WORK=$(mktemp -d /tmp/brevantor-ladder.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
FILE=$WORK/statement.csv
ONE=$WORK/one.csv
export BREVANTOR_STORE=$WORK/store.db BREVANTOR_THREADS=1

"$GEN" "$ROWS" > "$FILE"
"$GEN" 1 > "$ONE"
"$B" suite init --demo > /dev/null
"$B" file prepare "$FILE" --format csv > /dev/null
"$B" file prepare "$ONE" --format csv > /dev/null

. bench/timing.sh

DUCK=$PWD/build/peers/duckdb
[ -f "$DUCK/node_modules/@duckdb/node-api/package.json" ] || DUCK=""
[ -n "$DUCK" ] && cp bench/duckdb_peer.mjs "$DUCK/"
[ -z "$DUCK" ] && echo "DuckDB's Node API not in build/peers/duckdb (bench/peer_compare.sh installs it): its rounds left out"

timed() { # OUT COMMAND…: the command's seconds into OUT.t, its output into OUT.out
    out=$1
    shift
    T0=$(now)
    $PIN "$@" > "$WORK/$out.out"
    T1=$(now)
    elapsed "$T0" "$T1" >> "$WORK/$out.t"
}

STAGES="read formulas lines"
for round in $(seq 1 "$ROUNDS"); do
    # Which of the two goes first alternates from round to round.
    for stage in startup $STAGES compute; do
        for side in ours hand; do
            [ $((round % 2)) = 0 ] && side=$([ "$side" = ours ] && echo hand || echo ours)
            case "$stage.$side" in
                startup.ours) timed startup.ours "$B" compute "$ONE" --scheme 工行标准 --summary ;;
                startup.hand) timed startup.hand "$HAND" lines "$ONE" ;;
                compute.ours) timed compute.ours "$B" compute "$FILE" --scheme 工行标准 --summary ;;
                compute.hand) : ;;
                *.ours) timed "$stage.ours" "$LADDER" "$stage" "$WORK" statement.csv ;;
                *.hand) timed "$stage.hand" "$HAND" "$stage" "$FILE" ;;
            esac
        done
    done
    [ -n "$DUCK" ] && (cd "$DUCK" && $PIN node duckdb_peer.mjs "$FILE" 1) > "$WORK/duck.json" &&
        sed -E 's/.*"seconds":([0-9.e-]+).*/\1/' "$WORK/duck.json" >> "$WORK/duck.t"
    timed sqlite3 sqlite3 :memory: -cmd ".read bench/sqlite_peer.sql" -cmd ".import --csv $FILE statement" \
        < bench/sqlite_peer_transform.sql
done

# The hand loop's lines and sums are the program's (the sums compared
# without the zeros that end their decimals: "1.50" is "1.5").
plain() { sed -E 's/(\.[0-9]*[1-9])0+( |$)/\1\2/g; s/\.0+( |$)/\1/g'; }
ours_sums=$(sed -E 's/.*"lines":([0-9]+),"debit":"([^"]*)","credit":"([^"]*)".*/\1 \2 \3/' "$WORK/compute.ours.out" | plain)
hand_sums=$(sed -E 's/lines rows=([0-9]+) debit=([^ ]*) credit=([^ ]*).*/\1 \2 \3/' "$WORK/lines.hand.out" | plain)
ladder_sums=$(sed -E 's/lines rows=([0-9]+) debit=([^ ]*) credit=([^ ]*).*/\1 \2 \3/' "$WORK/lines.ours.out" | plain)
if [ "$ours_sums" != "$hand_sums" ] || [ "$ours_sums" != "$ladder_sums" ]; then
    echo "the sums differ: brevantor $ours_sums, compute_ladder $ladder_sums, hand loop $hand_sums" >&2
    exit 1
fi

m() { median "$WORK/$1.t"; }
echo "rows: $ROWS ($(stat -c %s "$FILE") bytes), $ROUNDS rounds, one thread, $PIN"
echo "lines and sums, the same for brevantor, compute_ladder and the hand loop: $ours_sums"
echo "stage        ours median (best)     step      hand loop median (best)   step      ours / hand (steps)"
prev_o=0
prev_h=0
for stage in startup $STAGES; do
    o=$(m "$stage.ours")
    h=$(m "$stage.hand")
    step_o=$(echo "$o - $prev_o" | bc -l)
    step_h=$(echo "$h - $prev_h" | bc -l)
    printf '%-12s %7.3f (%.3f) s   %+.3f    %7.3f (%.3f) s       %+.3f    %.2f (%.2f)\n' "$stage" "$o" \
        "$(best "$WORK/$stage.ours.t")" "$step_o" "$h" "$(best "$WORK/$stage.hand.t")" "$step_h" "$(ratio "$o" "$h")" \
        "$(ratio "$step_o" "$step_h")"
    # The read stage's step is the whole of it; each after adds to the one before.
    if [ "$stage" = startup ]; then prev_o=0; prev_h=0; else prev_o=$o; prev_h=$h; fi
done
printf 'compute      %7.3f (%.3f) s   (brevantor compute --summary, startup included)\n' "$(m compute.ours)" "$(best "$WORK/compute.ours.t")"
printf 'sqlite3      %7.3f (%.3f) s   ours / sqlite3: %.2f\n' "$(m sqlite3)" "$(best "$WORK/sqlite3.t")" "$(ratio "$(m compute.ours)" "$(m sqlite3)")"
[ -n "$DUCK" ] && printf 'duckdb       %7.3f (%.3f) s   in-process, one thread; ours / duckdb: %.2f\n' "$(m duck)" \
    "$(best "$WORK/duck.t")" "$(ratio "$(m compute.ours)" "$(m duck)")"
exit 0
