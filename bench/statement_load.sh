#!/bin/sh
# Loading a generated statement whole (read in turn) and in runs, this build
# against another, each round of both pinned to one CPU and interleaved;
# prints every round's seconds and the medians, and the peak memory of one
# whole load of each.
#
#     sh bench/statement_load.sh OTHER_BUILD [ROWS [ROUNDS [CPU]]]   (1000000 5 12)
set -e
cd "$(dirname "$0")/.."
OTHER=${1:?usage: statement_load.sh OTHER_BUILD [ROWS [ROUNDS [CPU]]]}
ROWS=${2:-1000000}
ROUNDS=${3:-5}
CPU=${4:-12}
WORK=$(mktemp -d /tmp/brevantor-load.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
build/bench/generate_statement "$ROWS" > "$WORK/statement.csv"
{
    printf '[statement.csv]\nColNameHeader=False\nFormat=CSVDelimited\n'
    for c in 1 2 3 4 5 6 7; do printf 'col%s=F%s char\n' "$c" "$c"; done
} > "$WORK/Schema.ini"
echo "file: $(wc -c < "$WORK/statement.csv") bytes, $ROWS rows"
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for mode in whole runs; do
    : > "$WORK/this.$mode"; : > "$WORK/other.$mode"
    for round in $(seq "$ROUNDS"); do
        taskset -c "$CPU" "$OTHER/bench/statement_load" "$mode" "$WORK" statement.csv | cut -d' ' -f1 >> "$WORK/other.$mode"
        taskset -c "$CPU" build/bench/statement_load "$mode" "$WORK" statement.csv | cut -d' ' -f1 >> "$WORK/this.$mode"
    done
    echo "$mode: this build $(tr '\n' ' ' < "$WORK/this.$mode")-> median $(median < "$WORK/this.$mode") s;" \
         "other $(tr '\n' ' ' < "$WORK/other.$mode")-> median $(median < "$WORK/other.$mode") s"
done
for mode in whole runs; do
    for build in "$OTHER" build; do
        peak=$(/usr/bin/time -v taskset -c "$CPU" "$build/bench/statement_load" "$mode" "$WORK" statement.csv 2>&1 >/dev/null |
               awk -F: '/Maximum resident/ { print $2 + 0 }')
        echo "peak memory, $mode, $build: $peak KB"
    done
done
