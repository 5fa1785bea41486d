#!/bin/sh
# The benchmarks ("make bench"): the Google Benchmark figures of the formula
# language and the reader on one generated 1,000,000-row statement, then the
# whole-process comparison against DuckDB and sqlite3 (peer_compare.sh) and
# the import dialog's times (dialog_timing.sh).
# Usage: bench/run.sh [ROWS]   (default 1000000)
set -e
cd "$(dirname "$0")/.."
ROWS=${1:-1000000}
WORK=$(mktemp -d /tmp/brevantor-bench.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
build/bench/generate_statement "$ROWS" > "$WORK/statement.csv"
# One CPU for the per-row figures, so that they do not depend on the machine's load.
PIN=""
command -v taskset > /dev/null 2>&1 && PIN="taskset -c 0"
for bench in build/bench/*_bench; do
    [ -x "$bench" ] || continue
    echo "== $(basename "$bench")"
    BREVANTOR_BENCH_STATEMENT="$WORK/statement.csv" $PIN "$bench"
done
echo "== peer comparison"
sh bench/peer_compare.sh "$ROWS"
echo "== import dialog"
sh bench/dialog_timing.sh "$ROWS"
