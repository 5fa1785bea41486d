#!/bin/sh
# Thread scaling of "brevantor compute --summary" on one generated statement,
# ours against another build of the program (REFERENCE, such as the tree
# before a change): on one pinned CPU, with three threads on three pinned
# CPUs (PIN_CPUS3, else the last three), then on all CPUs with
# BREVANTOR_THREADS at 1, 2, 4, 8 and the CPU count. Each round runs every
# setting with both programs in turn (which goes first alternates from round
# to round), so that both see the same moments of a shared machine; the
# median and best of each are printed with the ratio of the medians, and the
# two programs' outputs are compared with cmp.
# Usage: bench/thread_scaling.sh REFERENCE [ROWS [ROUNDS]]   (default 1000000 5)
set -e
cd "$(dirname "$0")/.."
REF=${1:?usage: bench/thread_scaling.sh REFERENCE [ROWS [ROUNDS]]}
ROWS=${2:-1000000}
ROUNDS=${3:-5}
B=$PWD/build/app/brevantor
GEN=$PWD/build/bench/generate_statement
WORK=$(mktemp -d /tmp/brevantor-threads.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
FILE=$WORK/statement.csv
export BREVANTOR_STORE=$WORK/store.db

"$GEN" "$ROWS" > "$FILE"
"$B" suite init --demo > /dev/null
"$B" file prepare "$FILE" --format csv > /dev/null

. bench/timing.sh
CPUS=$(nproc)
PIN3=""
command -v taskset > /dev/null 2>&1 && PIN3="taskset -c ${PIN_CPUS3:-$((CPUS - 3)),$((CPUS - 2)),$((CPUS - 1))}"
SETTINGS="pinned pinned3 1 2 4 8 $CPUS"

# One timed run of program $1 ("ref" or "ours") with setting $2.
timed() {
    program=$B
    [ "$1" = ref ] && program=$REF
    T0=$(now)
    if [ "$2" = pinned ]; then
        env -u BREVANTOR_THREADS $PIN "$program" compute "$FILE" --scheme 工行标准 --summary > "$WORK/$1-$2.json"
    elif [ "$2" = pinned3 ]; then
        BREVANTOR_THREADS=3 $PIN3 "$program" compute "$FILE" --scheme 工行标准 --summary > "$WORK/$1-$2.json"
    else
        BREVANTOR_THREADS=$2 "$program" compute "$FILE" --scheme 工行标准 --summary > "$WORK/$1-$2.json"
    fi
    T1=$(now)
    elapsed "$T0" "$T1" >> "$WORK/$1-$2.t"
}

for round in $(seq 1 "$ROUNDS"); do
    for setting in $SETTINGS; do
        if [ $((round % 2)) = 1 ]; then timed ref "$setting"; timed ours "$setting"
        else timed ours "$setting"; timed ref "$setting"; fi
    done
done

echo "rows: $ROWS, $ROUNDS rounds, $CPUS CPUs; pinned: $PIN; pinned3: $PIN3"
echo "setting      reference median (best)   ours median (best)   reference / ours"
for setting in $SETTINGS; do
    cmp "$WORK/ref-$setting.json" "$WORK/ours-$setting.json"
    printf '%-12s %8.3f (%.3f) s          %8.3f (%.3f) s     %.2f\n' "$setting" \
        "$(median "$WORK/ref-$setting.t")" "$(best "$WORK/ref-$setting.t")" \
        "$(median "$WORK/ours-$setting.t")" "$(best "$WORK/ours-$setting.t")" \
        "$(ratio "$(median "$WORK/ref-$setting.t")" "$(median "$WORK/ours-$setting.t")")"
done
echo "output: $(cat "$WORK/ours-pinned.json")"
